/*
 * Works out folders from the running executable and the environment, and proves that a data folder
 * can be written by writing to it.
 */
#include "app/Paths.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

std::filesystem::path Paths::executableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc link, the current folder stands in for the executable's.
    if (ec) return std::filesystem::current_path();
    return exe.parent_path();
}

std::optional<std::filesystem::path> Paths::findResources() {
    auto dir = executableDir();
    // The first candidate holding a Scenes folder wins, so a bare resources folder is passed over.
    for (auto candidate :
         {dir / ".." / "resources", dir / ".." / "share" / "fencing" / "resources", dir / "resources"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate / "Scenes", ec))
            return std::filesystem::weakly_canonical(candidate, ec);
    }
    return std::nullopt;
}

std::filesystem::path Paths::defaultDataDir() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "fencing";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "fencing";
    return std::filesystem::current_path() / "fencing-data";
}

bool Paths::prepareWritableDir(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot create the data folder " + dir.string() + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    // The process id keeps two running copies from sharing a probe file.
    auto probe = dir / (".write-test-" + std::to_string(::getpid()));
    {
        std::ofstream out(probe);
        // The flush pushes the buffered bytes out, so a failed write shows here.
        if (!out || !(out << "ok") || !out.flush()) {
            error = "the data folder " + dir.string() + " is not writable";
            return false;
        }
    }
    std::filesystem::remove(probe, ec);
    return true;
}
