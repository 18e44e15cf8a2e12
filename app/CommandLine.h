#pragma once

#include "engine/render/TextureFilter.h"
#include "framework/MiniGameMode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The options of the `fencing` executable.
struct CommandLine {
    bool headless = false;
    bool fixedStep = false; // windowed frames advance by the headless frame time
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::string dataDir;
    std::string resourcesDir;
    std::uint32_t seed = 0;
    bool seedGiven = false;
    std::string scene;
    std::string reportFile; // "-" for stdout
    std::string screenshotFile;
    bool autoplay = false;
    std::string inputScript;
    // --now: the local time the game's clock starts at.
    std::optional<std::int64_t> nowUnix;
    std::string mode;
    std::optional<int> city;
    std::optional<int> level;
    std::optional<int> rankingPlace;
    std::optional<MiniGameMode> difficulty;
    std::vector<std::string> prefs;
    bool prefsDump = false;
    std::string native;    // "none" or "desktop"; empty: the stored setting (desktop)
    std::string store;     // "sandbox" for the test store; empty: none
    std::string analytics; // "on" or "off"; empty: the stored setting (off)
    int width = 1280;
    int height = 720;
    // --msaa: samples of multisampling (0: none); unset: the stored setting, else 4x on a
    // hardware renderer and none on a software one.
    std::optional<int> msaa;
    // --vsync on|off; unset: the stored setting, else on. Off, the frame loop is not capped.
    std::optional<bool> vsync;
    // --texture-filter bilinear|trilinear|auto; unset: the stored setting, else auto
    // (trilinear on a hardware renderer, bilinear on a software one).
    std::optional<engine::TextureFilter> textureFilter;
    bool checkData = false;
    // A soak run of random input for this many seconds of wall time.
    std::optional<double> monkeySeconds;
    bool help = false;
    bool version = false;

    // Parses argv; on a bad option returns false with a message naming it.
    bool parse(int argc, char** argv, std::string& error);
    static std::string usage();
};
