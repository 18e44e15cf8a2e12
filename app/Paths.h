#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Where the program finds its resources and keeps the player's data.
class Paths {
public:
    // The folder of the running executable.
    static std::filesystem::path executableDir();
    // <build>/resources beside <build>/bin in the build tree, <prefix>/share/fencing/resources
    // when installed.
    static std::optional<std::filesystem::path> findResources();
    // $XDG_DATA_HOME/fencing, else ~/.local/share/fencing.
    static std::filesystem::path defaultDataDir();
    // Creates the folder if needed and checks that files can be written there.
    static bool prepareWritableDir(const std::filesystem::path& dir, std::string& error);
};
