/*
 * Creates a uniquely named folder, fills it on request and deletes it on destruction unless it is
 * kept.
 */
#include "tests/harness/TempFolder.h"

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>
#include <unistd.h>

TempFolder::TempFolder(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    // Names read prefix-process-counter-random, such as fencing-test-4120-0-58321, so parallel
    // test processes rarely collide.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        auto dir = base / (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                           std::to_string(rd() % 1000000));
        std::error_code ec;
        // Creation yields false for a folder that already exists, so another one's folder is not
        // adopted and the next name is tried.
        if (std::filesystem::create_directory(dir, ec)) path_ = dir;
    }
    if (path_.empty()) throw std::runtime_error("cannot create a temporary folder under " + base.string());
}

TempFolder::~TempFolder() {
    if (keep_) return;
    // With an error code remove_all reports failure without throwing, which would end the program
    // inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempFolder::write(const std::string& relativePath, const std::string& contents) const {
    auto file = path_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    out << contents;
    return file;
}
