#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"

// A scratch folder removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fencing-data-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        path_ = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The shipped resources and a fresh preference store on a scratch file; both
// are the current ones while the object lives.
class FreshStore {
public:
    FreshStore() : resources(FENCING_SOURCE_RESOURCES) { prefs.open(folder.path() / "prefs.sqlite"); }

    TempFolder folder;
    engine::Resources resources;
    engine::Prefs prefs;
};
