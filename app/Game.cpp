#include "app/Game.h"

#include "app/Paths.h"
#include "data/CSVDataError.h"
#include "data/CSVManager.h"
#include "data/DataTools.h"
#include "data/PlayerInfo.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunReport.h"
#include "engine/core/Time.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <random>

namespace {
constexpr const char* kFirstScene = "InitiateScene";
constexpr const char* kPrefsFileName = "prefs.db";
// A headless run with no frame or time limit stops after this much game time.
constexpr double kHeadlessSafetySeconds = 3600.0;
} // namespace

Game::Game(CommandLine options) : options_(std::move(options)) {}

Game::~Game() = default;

bool Game::prepare(int& exitCode) {
    if (!options_.resourcesDir.empty()) {
        resources_ = options_.resourcesDir;
        std::error_code ec;
        if (!std::filesystem::is_directory(resources_, ec)) {
            std::cerr << "fencing: the resources folder " << resources_.string() << " does not exist\n";
            exitCode = 2;
            return false;
        }
    } else if (auto found = Paths::findResources()) {
        resources_ = *found;
    } else {
        std::cerr << "fencing: cannot find the game's resources next to " << Paths::executableDir().string()
                  << " (looked in resources/ and ../share/fencing/resources/); use --resources DIR\n";
        exitCode = 2;
        return false;
    }

    if (options_.checkData) {
        engine::Resources resources(resources_);
        exitCode = DataTools::CheckData(std::cout, std::cerr);
        return false;
    }

    dataDir_ = options_.dataDir.empty() ? Paths::defaultDataDir() : std::filesystem::path(options_.dataDir);
    std::string error;
    if (options_.prefsDump) {
        // Reading only: a store that does not exist yet is not created.
        std::error_code ec;
        if (std::filesystem::exists(dataDir_ / kPrefsFileName, ec)) {
            engine::Prefs prefs;
            prefs.open(dataDir_ / kPrefsFileName);
            exitCode = DataTools::DumpPrefs(prefs, std::cout);
        }
        return false;
    }
    if (!Paths::prepareWritableDir(dataDir_, error)) {
        std::cerr << "fencing: " << error << "\n";
        exitCode = 2;
        return false;
    }

    engine::EngineConfig config;
    config.resourcesRoot = resources_;
    config.prefsFile = dataDir_ / kPrefsFileName;
    config.headless = options_.headless;
    config.seed = options_.seedGiven ? options_.seed : std::random_device{}();
    engine_ = std::make_unique<engine::Engine>(config);

    if (!options_.scene.empty() && !engine_->scenes().has(options_.scene)) {
        std::cerr << "fencing: there is no scene named '" << options_.scene << "'\n";
        exitCode = 2;
        return false;
    }
    // The data tables are checked before any scene: bad data stops the program here.
    try {
        CSVManager::Instance();
    } catch (const CSVDataError& e) {
        std::cerr << "fencing: bad game data: " << e.what() << "\n";
        exitCode = 2;
        return false;
    }
    if (!engine_->scenes().loadSceneImmediately(kFirstScene)) {
        std::cerr << "fencing: the first scene " << kFirstScene << " cannot be loaded from "
                  << resources_.string() << "\n";
        exitCode = 2;
        return false;
    }
    // First-run initialisation of the store and the worn suit's speed factors, then the
    // values given on the command line.
    PlayerPrefsManager::InitiatePlayerPrefsData();
    PlayerInfo::Instance().InitiatePlayerInfo();
    for (const auto& pref : options_.prefs) {
        if (!DataTools::ApplyPrefOption(engine_->prefs(), pref, error)) {
            std::cerr << "fencing: " << error << "\n" << CommandLine::usage();
            exitCode = 2;
            return false;
        }
    }
    if (!options_.scene.empty() && options_.scene != kFirstScene) engine_->scenes().loadScene(options_.scene);
    return true;
}

void Game::loop() {
    const double limitSeconds =
        options_.seconds ? *options_.seconds : (options_.headless && !options_.frames ? kHeadlessSafetySeconds : -1.0);
    auto last = std::chrono::steady_clock::now();
    while (!engine_->quitRequested()) {
        if (options_.frames && engine::Time::frameCount() >= *options_.frames) break;
        if (limitSeconds >= 0.0 && engine::Time::time() + 1e-9 >= limitSeconds) break;
        float dt = engine::Engine::kHeadlessFrameTime;
        if (!options_.headless) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine_->runFrame(dt);
    }
}

void Game::writeReport(double wallMs) const {
    if (options_.reportFile.empty()) return;
    nlohmann::json report = engine::RunReport::sections();
    report["frames"] = engine::Time::frameCount();
    report["game_seconds"] = engine::Time::time();
    report["wall_ms"] = wallMs;
    report["scenes"] = engine_ ? engine_->scenes().scenesEntered() : std::vector<std::string>{};
    report["seed"] = engine_ ? engine_->config().seed : 0u;
    std::string text = report.dump(2);
    if (options_.reportFile == "-") {
        std::cout << text << "\n";
    } else {
        std::ofstream out(options_.reportFile);
        if (!out || !(out << text << "\n")) std::cerr << "fencing: cannot write the report to " << options_.reportFile << "\n";
    }
}

int Game::run() {
    auto started = std::chrono::steady_clock::now();
    int exitCode = 0;
    if (!prepare(exitCode)) return exitCode;
    loop();
    engine_->shutdown();
    double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    writeReport(wallMs);
    return exitCode;
}
