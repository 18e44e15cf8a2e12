/*
 * Decides whether the game data has to be checked again by comparing a digest of the program and
 * the resources with one stored after an earlier pass. The constructor walks the resources folder
 * and builds the digest from paths, sizes and modification times, without reading file contents.
 * If anything cannot be read the digest stays empty, which makes passedBefore answer false and
 * recordPass do nothing.
 */
#include "app/DataCheckStamp.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// FNV-1a, 64 bits: enough to tell one set of files from another.
class Digest {
public:
    void add(const std::string& text) {
        for (unsigned char c : text) {
            hash_ ^= c;
            hash_ *= 0x100000001b3ull;
        }
        // The length closes each text, so "ab" followed by "c" feeds different bytes than "a"
        // followed by "bc".
        add(static_cast<std::uint64_t>(text.size()));
    }
    void add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            // Bytes are taken lowest first by shifting, so the result does not depend on the
            // machine's byte order.
            hash_ ^= (value >> (8 * i)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    std::string text() const {
        std::ostringstream out;
        out << std::hex << hash_;
        return out.str();
    }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

struct FileStamp {
    std::string path; // relative to the resources folder, with '/'
    std::uint64_t size = 0;
    std::uint64_t modified = 0; // nanoseconds
};

FileStamp stampOf(std::string path, const struct stat& st) {
    return {std::move(path), static_cast<std::uint64_t>(st.st_size),
            static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1'000'000'000ull +
                static_cast<std::uint64_t>(st.st_mtim.tv_nsec)};
}

// Every regular file under the open folder `dir` (symbolic links followed to files, not
// into folders), one stat each; false when a folder or a file cannot be read.
bool collect(int dir, const std::string& prefix, std::vector<FileStamp>& files) {
    // The listing takes over the descriptor and closedir closes it; only when fdopendir fails must
    // it be closed here. Callers therefore hand dir over and never close it themselves.
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return false;
    }
    bool ok = true;
    // readdir returns null both at the end and on an error, and errno alone tells them apart, so
    // it is cleared beforehand.
    errno = 0;
    while (dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // Some file systems do not report an entry's type; those entries are looked up without
        // following links.
        if (entry->d_type == DT_DIR ||
            (entry->d_type == DT_UNKNOWN &&
             ::fstatat(dirfd(listing), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))) {
            const int sub =
                ::openat(dirfd(listing), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0 || !collect(sub, prefix + name + "/", files)) {
                ok = false;
                break;
            }
            continue;
        }
        // Follows symbolic links, so a link whose target is missing fails the whole walk.
        if (::fstatat(dirfd(listing), name.c_str(), &st, 0) != 0) {
            ok = false;
            break;
        }
        if (S_ISREG(st.st_mode)) files.push_back(stampOf(prefix + name, st));
        errno = 0;
    }
    if (errno != 0) ok = false;
    ::closedir(listing);
    return ok;
}

} // namespace

DataCheckStamp::DataCheckStamp(const std::filesystem::path& resources, const std::filesystem::path& dataDir)
    : file_(dataDir / kFileName) {
    Digest digest;
    // The program itself: new checks or component types come with a new executable.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    struct stat st {};
    if (ec || ::stat(exe.c_str(), &st) != 0) return; // no digest: always check
    const FileStamp program = stampOf(exe.string(), st);
    std::vector<FileStamp> files;
    const int root = ::open(resources.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0 || !collect(root, "", files)) return;
    // readdir gives no fixed order; without sorting, the same files could yield different digests.
    std::sort(files.begin(), files.end(),
              [](const FileStamp& a, const FileStamp& b) { return a.path < b.path; });
    digest.add(program.path);
    digest.add(program.size);
    digest.add(program.modified);
    digest.add(resources.string());
    for (const FileStamp& file : files) {
        digest.add(file.path);
        digest.add(file.size);
        digest.add(file.modified);
    }
    digest_ = digest.text();
}

bool DataCheckStamp::passedBefore() const {
    if (digest_.empty()) return false;
    std::ifstream in(file_);
    std::string remembered;
    return in >> remembered && remembered == digest_;
}

void DataCheckStamp::recordPass() const {
    if (digest_.empty()) return;
    std::filesystem::path temporary = file_;
    temporary += ".new";
    {
        // The inner block closes the stream before the rename. Writing beside the stamp and
        // renaming over it means a reader finds the old stamp or the new one, not half of one.
        std::ofstream out(temporary, std::ios::trunc);
        if (!(out << digest_ << "\n")) return;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file_, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}
