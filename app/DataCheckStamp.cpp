#include "app/DataCheckStamp.h"

#include <algorithm>
#include <chrono>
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
        add(static_cast<std::uint64_t>(text.size()));
    }
    void add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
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

// Path, size and modification time of a file; false when it cannot be read.
bool addFile(Digest& digest, const std::filesystem::path& file, const std::string& shownAs) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return false;
    const auto time = std::filesystem::last_write_time(file, ec);
    if (ec) return false;
    digest.add(shownAs);
    digest.add(static_cast<std::uint64_t>(size));
    digest.add(static_cast<std::uint64_t>(time.time_since_epoch().count()));
    return true;
}

} // namespace

DataCheckStamp::DataCheckStamp(const std::filesystem::path& resources, const std::filesystem::path& dataDir)
    : file_(dataDir / kFileName) {
    Digest digest;
    // The program itself: new checks or component types come with a new executable.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !addFile(digest, exe, exe.string())) return; // no digest: always check
    digest.add(resources.string());
    std::vector<std::filesystem::path> files;
    for (std::filesystem::recursive_directory_iterator it(resources, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    if (ec) return;
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        if (!addFile(digest, file, file.lexically_relative(resources).generic_string())) return;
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
        std::ofstream out(temporary, std::ios::trunc);
        if (!(out << digest_ << "\n")) return;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file_, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}
