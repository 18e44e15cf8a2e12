/*
 * Runs the program from parsed options to exit code. prepare finds the resources, checks the data,
 * locks the data folder, builds the engine and its systems and loads the first scene; loop then
 * runs frames until a limit, a quit request or a signal ends it; run saves, reports and settles
 * the exit code. The systems are owned by systems_, while the engine and the raw members such as
 * render_, monkey_ and script_ only point at them, which fixes the order of teardown. Failures
 * found after prepare travel through the member exitCode_.
 */
#include "app/Game.h"

#include "app/CareerAutoplay.h"
#include "app/ControlShortcuts.h"
#include "app/DataCheckStamp.h"
#include "app/InputScript.h"
#include "app/Paths.h"
#include "app/ProcessClock.h"
#include "app/ProgressNotice.h"
#include "app/StopSignal.h"
#include "bout/BoutComponents.h"
#include "career/CareerComponents.h"
#include "data/CSVDataError.h"
#include "data/CSVManager.h"
#include "data/DataTools.h"
#include "data/PlayerPrefsManager.h"
#include "economy/EconomyComponents.h"
#include "fencing/DuelStats.h"
#include "fencing/FencingComponents.h"
#include "framework/FirstSceneController.h"
#include "framework/FrameworkComponents.h"
#include "framework/GameData.h"
#include "framework/GameManager.h"
#include "framework/GameMode.h"
#include "framework/LaunchOptions.h"
#include "framework/SceneName.h"
#include "minigames/MinigamesComponents.h"
#include "platform/DesktopNativeLayer.h"
#include "platform/Platform.h"
#include "platform/PlatformComponents.h"
#include "tutorial/TutorialComponents.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunReport.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/core/SdlLibrary.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

namespace {
constexpr const char* kPrefsFileName = "prefs.db";
// The stored display settings (absent: the defaults).
constexpr const char* kMsaaKey = "MSAA";
constexpr const char* kVSyncKey = "VSync";
constexpr const char* kTextureFilterKey = "TextureFilter";
// A headless run with no frame or time limit stops after this much game time.
constexpr double kHeadlessSafetySeconds = 3600.0;

// An error box over the window; nothing is shown where SDL2 cannot be loaded.
void showMessageBox(const std::string& message) {
    // The loader's error text is dropped on purpose: callers have printed the message to the
    // standard error already or accept that no box appears.
    std::string unused;
    if (const engine::SdlLibrary* sdl = engine::SdlLibrary::get(unused))
        sdl->ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fencing", message.c_str(), nullptr);
}

// Scene and template files refer to component types, so this has to run before SceneLoader checks
// the files and before the first scene loads. A new component group needs its call here to be
// known to both.
void registerComponentTypes() {
    engine::registerPhysicsComponents();
    engine::registerAnimationComponents();
    engine::registerRenderComponents();
    engine::registerAudioComponents();
    engine::registerUIComponents();
    registerFrameworkComponents();
    registerFencingComponents();
    registerCareerComponents();
    registerEconomyComponents();
    registerBoutComponents();
    registerMinigamesComponents();
    registerTutorialComponents();
    registerPlatformComponents();
}
} // namespace

Game::Game(CommandLine options) : options_(std::move(options)) {
    // A bout's mode without a scene plays that bout.
    if (options_.scene.empty() && !options_.mode.empty()) options_.scene = SceneName::FightingScene;
}

// The two static hooks are cleared first, because one captures this object and the other points at
// a system that is about to be destroyed.
Game::~Game() {
    GameManager::E_FirstRunInitiated = nullptr;
    Platform::currentActivity = nullptr;
    // Systems leave before the engine goes, newest first; the window last.
    if (engine_) {
        engine_->shutdown();
        // The scene's objects are destroyed while the systems are still registered and alive, so
        // components can still reach them.
        engine_->world().destroyAll();
        for (auto it = systems_.rbegin(); it != systems_.rend(); ++it)
            engine_->removeSystem(it->get());
    }
    // Popping from the back destroys the newest system first, which clearing the vector would not
    // promise. The engine is released afterwards because systems hold references to it and to its
    // preferences, and the window after that because the renderer was created for it.
    while (!systems_.empty())
        systems_.pop_back();
    engine_.reset();
    window_.reset();
}

// False means only that no game is to be played, not that something failed: --check-data and
// --prefs-dump end here too, with exitCode 0 when they find nothing wrong. The steps run from
// reading to writing, so most bad input is refused before the store is opened.
bool Game::prepare(int& exitCode) {
    if (!options_.resourcesDir.empty()) {
        resources_ = options_.resourcesDir;
        std::error_code ec;
        // The overload with an error code reports an unreadable path as false instead of throwing.
        if (!std::filesystem::is_directory(resources_, ec)) {
            std::cerr << "fencing: the resources folder " << resources_.string() << " does not exist\n";
            exitCode = 2;
            return false;
        }
    } else if (auto found = Paths::findResources()) {
        resources_ = *found;
    } else {
        std::cerr << "fencing: cannot find the game's resources near " << Paths::executableDir().string()
                  << " (looked in ../resources and ../share/fencing/resources); use --resources DIR\n";
        exitCode = 2;
        return false;
    }

    // Leaves before the data folder is chosen, so a check run neither locks nor writes the
    // player's files.
    if (options_.checkData) {
        engine::Resources resources(resources_);
        exitCode = DataTools::CheckData(std::cout, std::cerr);
        // Every scene and template, read through the fields their components declare.
        registerComponentTypes();
        auto problems = engine::SceneLoader::checkFiles();
        for (const auto& p : problems)
            std::cerr << p << "\n";
        std::cout << "scenes and templates: " << problems.size() << " problem"
                  << (problems.size() == 1 ? "" : "s") << "\n";
        if (!problems.empty()) exitCode = 2;
        return false;
    }
    dataDir_ = options_.dataDir.empty() ? Paths::defaultDataDir() : std::filesystem::path(options_.dataDir);
    // Every data check runs before any scene and before the store is touched, as
    // --check-data runs it: bad data stops here, the same way on every start. Data that
    // passed them unchanged, under this same program, is not checked again.
    std::optional<DataCheckStamp> checkStamp;
    // A dump reads the store alone and needs no sound game data, so it skips the checks.
    if (!options_.prefsDump) checkStamp.emplace(resources_, dataDir_);
    // From here on a stamp that is still set means that the checks have to run; if it survives
    // them, recordPass may write it once the folder is locked.
    if (checkStamp && checkStamp->passedBefore()) checkStamp.reset();
    if (checkStamp) {
        engine::Resources resources(resources_);
        // The table counts are collected and thrown away; a normal start prints only the problems.
        std::ostringstream counts;
        int code = DataTools::CheckData(counts, std::cerr);
        registerComponentTypes();
        for (const auto& problem : engine::SceneLoader::checkFiles()) {
            std::cerr << problem << "\n";
            code = 2;
        }
        if (code != 0) {
            std::cerr << "fencing: the game data under " << resources_.string()
                      << " has the faults above; nothing was started or changed\n";
            exitCode = 2;
            return false;
        }
    }

    std::string error;
    if (options_.prefsDump) {
        exitCode = dumpPrefs();
        return false;
    }
    if (!Paths::prepareWritableDir(dataDir_, error)) {
        std::cerr << "fencing: " << error << "\n";
        exitCode = 2;
        return false;
    }
    // One game at a time on a data folder: a second one would write over the first's
    // progress.
    if (!folderLock_.acquire(dataDir_, error)) {
        tell("fencing: " + error);
        exitCode = 2;
        return false;
    }
    // Only the game that holds the folder writes the checks' stamp into it.
    if (checkStamp) checkStamp->recordPass();
    // --pref values are checked before anything starts.
    for (const auto& pref : options_.prefs) {
        // Each value is tried on a throwaway store first. A bad one stops the start with the real
        // store unopened, and the later pass over the same list can ignore the result.
        engine::Prefs scratch;
        if (!DataTools::ApplyPrefOption(scratch, pref, error)) {
            std::cerr << "fencing: " << error << "\n" << CommandLine::usage();
            exitCode = 2;
            return false;
        }
    }

    std::vector<InputScript::Step> scriptSteps;
    // The script is read in full before the engine exists, so a faulty file costs no window and
    // changes no progress.
    if (!options_.inputScript.empty() && !InputScript::Load(options_.inputScript, scriptSteps, error)) {
        std::cerr << "fencing: " << error << "\n";
        exitCode = 2;
        return false;
    }
    // Set before the engine and the first scene, so nothing they do sees the real time first.
    if (options_.nowUnix) engine::Clock::startAt(options_.nowUnix);

    engine::EngineConfig config;
    config.resourcesRoot = resources_;
    config.prefsFile = dataDir_ / kPrefsFileName;
    config.headless = options_.headless;
    // The seed that was drawn is kept in the engine's configuration and written to the report, so
    // a random run can be repeated with --seed.
    config.seed = options_.seedGiven ? options_.seed : std::random_device{}();
    engine_ = std::make_unique<engine::Engine>(config);
    if (engine_->prefs().busy()) {
        tell("fencing: the preference store " + config.prefsFile.string() +
             " is locked by another program; it was left as it is. Close that program and start again.");
        exitCode = 2;
        return false;
    }
    // notice_ is looked at when a save fails, not now: it is still null here and stays null in a
    // headless run, which has no window to show it in.
    engine_->prefs().onSaveFailed = [this](const std::string& message) {
        if (notice_) notice_->show("Your progress could not be saved.\n" + message);
    };
    registerComponentTypes();
    // Comes after the engine because the systems read its stored settings, and before the first
    // scene, whose components depend on them.
    if (!createSystems(exitCode)) return false;
    if (!options_.inputScript.empty()) {
        auto script = std::make_unique<InputScript>(std::move(scriptSteps));
        script->onFailure = [this](int line, const std::string& why) {
            // The failure is met in the middle of a frame, so the code is kept in exitCode_ and
            // the quit is only requested; run prefers this 3 over its own result.
            std::cerr << "fencing: " << options_.inputScript << " line " << line << ": " << why << "\n";
            exitCode_ = 3;
            engine_->requestQuit();
        };
        script_ = script.get();
        engine_->addSystem(script.get());
        // Ownership moves to systems_ while script_ keeps watching the same object, so the loop
        // can ask whether it has finished. With a script given, none of the career bots below is
        // added.
        systems_.push_back(std::move(script));
    } else if (options_.autoplay && (options_.scene.empty() || options_.scene == SceneName::MainMenuScene ||
                                     options_.scene == SceneName::GameMenuScene)) {
        // From the menus, the bot plays the career, not one bout.
        auto career = std::make_unique<CareerAutoplay>();
        engine_->addSystem(career.get());
        systems_.push_back(std::move(career));
    } else if (options_.autoplay && options_.mode == "ChampionShip") {
        // In a championship the bot also taps its way from round to round.
        auto rounds = std::make_unique<CareerAutoplay>(CareerAutoplay::Reach::Championship);
        engine_->addSystem(rounds.get());
        systems_.push_back(std::move(rounds));
    }

    // A championship is the city's sixth level.
    if (options_.mode == "ChampionShip" && options_.level.value_or(6) != 6) {
        std::cerr << "fencing: --mode ChampionShip is level 6 of its city, not level " << *options_.level
                  << "\n";
        exitCode = 2;
        return false;
    }
    // Has to wait for the engine, which holds the list of scenes.
    if (!options_.scene.empty() && !engine_->scenes().has(options_.scene)) {
        std::cerr << "fencing: there is no scene named '" << options_.scene << "'\n";
        exitCode = 2;
        return false;
    }
    // The data tables are checked before any scene: bad data stops the program here.
    try {
        // The first use builds the tables, so a CSVDataError surfaces here rather than in the
        // middle of a scene.
        CSVManager::Instance();
    } catch (const CSVDataError& e) {
        std::cerr << "fencing: bad game data: " << e.what() << "\n";
        exitCode = 2;
        return false;
    }

    // The first-run values, then the --pref values, before any scene reads the store: a
    // value given on the command line is in force from the first frame, as if stored before.
    PlayerPrefsManager::InitiatePlayerPrefsData();
    for (const auto& pref : options_.prefs)
        DataTools::ApplyPrefOption(engine_->prefs(), pref, error);

    applyBoutOptions();
    // The native layer serves the bridge once the settings that choose it are read.
    Platform::persistentDataPath = dataDir_.string();
    // Without this assignment currentActivity stays unset and the bridge has no native layer. The
    // system itself is in the frame either way.
    if (native_ && DesktopNativeLayer::Chosen(engine_->prefs(), options_.native)) {
        native_->Configure({dataDir_,
                            DesktopNativeLayer::AnalyticsChosen(engine_->prefs(), options_.analytics),
                            options_.store == "sandbox", !options_.headless});
        Platform::currentActivity = native_;
    }
    LaunchOptions::autoplay = options_.autoplay;
    // A headless bout ends the run by itself only when no frame, time or monkey limit was given,
    // as those decide the length otherwise.
    LaunchOptions::quitAfterBout =
        options_.headless && !options_.frames && !options_.seconds && !options_.monkeySeconds;
    // InitiateScene is loaded below in any case, so naming it as the target would send the
    // start-up back to itself; an empty target stands for the usual course.
    FirstSceneController::firstTarget =
        options_.scene == SceneName::InitiateScene ? std::string() : options_.scene;
    // Must be set before the first scene loads, or the event could pass unheard.
    GameManager::E_FirstRunInitiated = [this] { onFirstRunInitiated(); };

    if (!engine_->scenes().loadSceneImmediately(SceneName::InitiateScene)) {
        std::cerr << "fencing: the first scene " << SceneName::InitiateScene << " cannot be loaded from "
                  << resources_.string() << "\n";
        exitCode = 2;
        return false;
    }
    return true;
}

// The order of the join calls is the order in which the engine receives the systems, and the
// destructor undoes it backwards. False leaves a message on the standard error and a code for
// prepare to pass on.
bool Game::createSystems(int& exitCode) {
    auto join = [this](std::unique_ptr<engine::FrameSystem> system) {
        // A factory may hand back null; such a system is left out instead of being registered.
        if (!system) return;
        engine_->addSystem(system.get());
        systems_.push_back(std::move(system));
    };
    std::unique_ptr<engine::RenderSystem> render;
    if (options_.headless) {
        // No window exists to report a size, so the requested one is set directly and layout works
        // as it would in a window.
        engine::Screen::setSize(options_.width, options_.height);
        render = engine::RenderSystem::createHeadless();
    } else {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // A variable that is set but empty counts as missing. SDL_VIDEODRIVER is accepted on its
        // own, because it can name a driver that needs neither display server.
        if ((!display || !*display) && (!wayland || !*wayland) && (!driver || !*driver)) {
            std::cerr << "fencing: cannot open the game window: there is no display (neither DISPLAY nor "
                         "WAYLAND_DISPLAY is set); use --headless to run without one\n";
            exitCode = 2;
            return false;
        }
        window_ = std::make_unique<engine::Window>(options_.width, options_.height, false);
        if (!window_->isOpen()) {
            std::cerr << "fencing: cannot open the game window (" << window_->error()
                      << "); use --headless to run without one\n";
            exitCode = 2;
            return false;
        }
        window_->setIcon(resources_ / "Texture" / "Icon.png"); // a missing icon is logged, not fatal
        engine_->scenes().setReturnFreedMemory(true);
        window_->onApplicationPause = [this](bool paused) { engine_->setApplicationPaused(paused); };
        // The command line first, then the stored settings ("MSAA" samples, "VSync" 0 or 1,
        // "TextureFilter" bilinear, trilinear or auto).
        const engine::Prefs& prefs = engine_->prefs();
        // An absent key means on. With no option and a stored 0 the result is off, and "--vsync
        // on" overrides that 0.
        window_->setVSync(options_.vsync.value_or(!prefs.hasKey(kVSyncKey) || prefs.getInt(kVSyncKey) != 0));
        engine::RenderSystem::Options renderOptions;
        renderOptions.msaaSamples = options_.msaa.value_or(
            prefs.hasKey(kMsaaKey) ? prefs.getInt(kMsaaKey) : engine::RenderSystem::Options::kAutoSamples);
        // The frame has to be readable only for a screenshot at exit, so it is asked for only
        // then.
        renderOptions.readable = !options_.screenshotFile.empty();
        renderOptions.textureFilter = options_.textureFilter.value_or(engine::TextureFilter::Auto);
        // The stored name is read only without an option, so a bad stored value gives no warning
        // when the command line has settled the filter. An unknown name keeps the Auto set above.
        if (!options_.textureFilter && prefs.hasKey(kTextureFilterKey)) {
            const std::string stored = prefs.getString(kTextureFilterKey);
            if (auto f = engine::parseTextureFilter(stored))
                renderOptions.textureFilter = *f;
            else
                engine::Log::warning("stored setting " + std::string(kTextureFilterKey) + " '" + stored +
                                     "' is not bilinear, trilinear or auto: auto is used");
        }
        render = engine::RenderSystem::createForWindow(*window_, renderOptions);
        if (!render) {
            std::cerr << "fencing: OpenGL 3.3 (or OpenGL ES 3.0) is not available; use --headless\n";
            exitCode = 2;
            return false;
        }
    }
    // The pointer is taken before ownership moves into systems_, since render is null after the
    // move; run needs it for the screenshot.
    render_ = render.get();
    join(std::make_unique<engine::PhysicsSystem>());
    join(std::make_unique<engine::AnimationSystem>());
    join(std::make_unique<engine::UISystem>());
    join(std::make_unique<ControlShortcuts>());
    if (options_.monkeySeconds) {
        // Uses the engine's seed, so the same --seed starts the random input from the same state.
        auto monkey = std::make_unique<Monkey>(*engine_, engine_->config().seed, *options_.monkeySeconds);
        monkey_ = monkey.get();
        join(std::move(monkey));
    }
    if (window_) {
        auto notice = std::make_unique<ProgressNotice>();
        notice_ = notice.get();
        join(std::move(notice));
    }
    // Before the renderer: its toasts are drawn in the same frame.
    auto native = std::make_unique<DesktopNativeLayer>(engine_->prefs());
    // prepare configures this layer later, once the stored settings hold their first-run and
    // command-line values.
    native_ = native.get();
    join(std::move(native));
    join(std::move(render));
    join(options_.headless ? engine::AudioSystem::createSilent() : engine::AudioSystem::createDevice());
    return true;
}

// Options that were not given leave the GameData fields as they are. The names were checked by
// parse, so the fallback to Regular is a guard for a name the two lists do not share.
void Game::applyBoutOptions() const {
    if (!options_.mode.empty())
        GameData::gameMode = GameModeFromName(options_.mode).value_or(GameMode::Regular);
    if (options_.city) GameData::CurCityID = *options_.city;
    if (options_.level) GameData::Level = *options_.level;
    // Fills in the level when --mode ChampionShip came without one; prepare has already refused
    // any other number.
    if (GameData::gameMode == GameMode::ChampionShip && !options_.mode.empty()) GameData::Level = 6;
    if (options_.rankingPlace) GameData::rankingLevel = *options_.rankingPlace;
    if (options_.difficulty) GameData::MiniGameMode = *options_.difficulty;
}

// Called through the GameManager event during start-up, where no return value can carry a refusal;
// the exit code is stored and a quit requested instead.
void Game::onFirstRunInitiated() {
    // What the start-up wrote reaches the file at once; a store that cannot take it is
    // shown to the player from the first screen on.
    PlayerPrefsManager::SaveProgress();
    // The fight scene cannot be played while the first tutorial flag is set: the fencers
    // would follow the tutorial's rules.
    if (options_.scene == SceneName::FightingScene && PlayerPrefsManager::NewbieGuide_1()) {
        std::cerr << "fencing: the scene FightingScene cannot start while the first tutorial is pending "
                     "(NewbieGuide_1 is set); add --pref NewbieGuide_1=0 to skip the tutorial\n";
        exitCode_ = 2;
        engine_->requestQuit();
    }
}

int Game::dumpPrefs() const {
    // Reading only: nothing in the data folder is created, moved or changed.
    const std::filesystem::path file = dataDir_ / kPrefsFileName;
    std::error_code ec;
    // Tested first, so a missing store gets its own message rather than a failed open.
    if (!std::filesystem::exists(file, ec)) {
        std::cerr << "fencing: there is no preference store at " << file.string() << "\n";
        return 2;
    }
    engine::Prefs prefs;
    // Waits up to five seconds for another program that holds the store, instead of failing at
    // once.
    prefs.setBusyTimeoutMs(5000);
    std::string error;
    if (!prefs.openReadOnly(file, error)) {
        // Builds "prefs.db-journal" beside the store. A journal left there means that a write did
        // not finish, and a read-only open cannot complete it, hence the hint to start the game
        // once.
        std::filesystem::path journal = file;
        journal += "-journal";
        std::cerr << "fencing: the preference store " << file.string() << " cannot be read: " << error
                  << (std::filesystem::exists(journal, ec)
                          ? " (a save was cut short; starting the game once finishes it)"
                          : "")
                  << "\n";
        return 2;
    }
    DataTools::DumpPrefs(prefs, std::cout);
    // The readable values have been printed by now; the code 2 tells a calling script that the
    // list is not complete.
    if (!prefs.damagedKeys().empty()) {
        std::cerr << "fencing: the preference store " << file.string() << " has "
                  << prefs.damagedKeys().size() << " damaged values (named above); they are not listed\n";
        return 2;
    }
    return 0;
}

// For faults that a player should see even when the game was started without a terminal.
void Game::tell(const std::string& message) const {
    std::cerr << message << "\n";
    if (!options_.headless) showMessageBox(message);
}

bool Game::leaveUnplayableScene() {
    const std::string message = engine_->scenes().unplayable();
    // Cleared after the text is copied; left set, it would bring the loop back here after the next
    // frame.
    engine_->scenes().clearUnplayable();
    const std::string scene = engine_->scenes().activeSceneName();
    // With the main menu itself unplayable, or missing, there is nowhere to go back to, and trying
    // would repeat the same failure. A headless run has no player to tell, so it ends with code 2
    // as well.
    if (options_.headless || scene == SceneName::MainMenuScene ||
        !engine_->scenes().has(SceneName::MainMenuScene)) {
        std::cerr << "fencing: " << message << "\n";
        exitCode_ = 2;
        return false;
    }
    // The player is told and taken back to the main menu; the progress stays as it was.
    showMessageBox("This part of the game cannot be played: " + message + "\n\nBack to the main menu.");
    engine_->scenes().loadScene(SceneName::MainMenuScene);
    return true;
}

void Game::loop() {
    // A negative limit means none. The safety limit applies to headless runs without a frame count
    // or a monkey: 3600 seconds of game time are 216000 frames of 1/60 second, however fast they
    // run.
    const double limitSeconds =
        options_.seconds
            ? *options_.seconds
            : (options_.headless && !options_.frames && !monkey_ ? kHeadlessSafetySeconds : -1.0);
    auto last = std::chrono::steady_clock::now();
    while (!engine_->quitRequested() && !StopSignal::received() && !(monkey_ && monkey_->finished())) {
        // The limits are tested before a frame is run, so a count of N runs exactly N frames and 0
        // runs none.
        if (options_.frames && engine::Time::frameCount() >= *options_.frames) break;
        // Game time is a sum of small steps and can end a hair below the limit; the tolerance
        // stops rounding from adding one more frame.
        if (limitSeconds >= 0.0 && engine::Time::time() + 1e-9 >= limitSeconds) break;
        // A headless run without limits ends with its input script.
        if (script_ && script_->finished() && options_.headless && !options_.frames && !options_.seconds)
            break;
        // The fixed step holds for headless frames and, with --fixed-step, for the window too;
        // otherwise the measured time replaces it below.
        float dt = engine::Engine::kHeadlessFrameTime;
        if (window_) {
            if (!window_->pollEvents(engine_->input())) break;
            auto now = std::chrono::steady_clock::now();
            if (!options_.fixedStep) dt = std::chrono::duration<float>(now - last).count();
            // Updated on every windowed frame, so dt covers one frame and not the time since the
            // loop began.
            last = now;
        }
        engine_->runFrame(dt);
        if (onFrame) onFrame();
        // Looked at after the frame, when a scene that failed to load during it has been noted.
        // False ends the loop with exitCode_ already set.
        if (!engine_->scenes().unplayable().empty() && !leaveUnplayableScene()) break;
    }
}

nlohmann::json Game::CareerSummary() {
    // The stored progress of every city that has an open level.
    nlohmann::json cities = nlohmann::json::array();
    for (int city = 1; city <= 9; ++city) {
        nlohmann::json levels = nlohmann::json::array();
        bool open = false;
        for (int level = 1; level <= 6; ++level) {
            const int state = PlayerPrefsManager::GetAllLevelState(city, level);
            // One level with a state other than 0 makes the city count as open; its remaining
            // levels are listed with it, closed ones included.
            open = open || state != 0;
            levels.push_back({{"level", level},
                              {"state", state},
                              {"stars", PlayerPrefsManager::GetLevelStarCountState(city, level)}});
        }
        if (!open) continue;
        nlohmann::json chests = nlohmann::json::array();
        for (int i = 0; i < 3; ++i)
            chests.push_back(PlayerPrefsManager::GetChesterState(city, i));
        cities.push_back({{"city", city}, {"levels", levels}, {"chests", chests}});
    }
    return cities;
}

// True also when no report was asked for, so false always stands for a failed write.
bool Game::writeReport(double wallMs) const {
    if (options_.reportFile.empty()) return true;
    // The sections gathered during the run come first; the fields set below replace any section of
    // the same name.
    nlohmann::json report = engine::RunReport::sections();
    report["frames"] = engine::Time::frameCount();
    report["game_seconds"] = engine::Time::time();
    report["wall_ms"] = wallMs;
    report["scenes"] = engine_ ? engine_->scenes().scenesEntered() : std::vector<std::string>{};
    report["seed"] = engine_ ? engine_->config().seed : 0u;
    report["gold"] = PlayerPrefsManager::Gold();
    report["diamonds"] = PlayerPrefsManager::Diamond();
    report["suit"] = PlayerPrefsManager::CurEquipSuit();
    report["suit_level"] = PlayerPrefsManager::GetSuitLevel(PlayerPrefsManager::CurEquipSuit());
    report["skill_set"] = PlayerPrefsManager::CurSkillIndex();
    nlohmann::json suits = nlohmann::json::array();
    for (int suit = 1; suit <= 6; ++suit)
        if (PlayerPrefsManager::GetHaveSuit(suit)) suits.push_back(suit);
    report["suits_owned"] = suits;
    report["pay_news"] = PlayerPrefsManager::PayNews();
    report["ads_free"] = Platform::IsAdsFree();
    if (DuelStats::Active()) report["duel"] = DuelStats::ToJson();
    if (monkey_) report["monkey"] = {{"summary", monkey_->summary()}, {"broken", monkey_->exitCode() != 0}};
    // An empty list is put in when no bout was recorded, so readers of the report find the key in
    // every case.
    if (!report.contains("bouts")) report["bouts"] = nlohmann::json::array();
    if (engine_) report["career"] = CareerSummary();
    std::string text = report.dump(2);
    if (options_.reportFile == "-") {
        // The flush matters: output is buffered, and a full disk or closed pipe may show only when
        // the text really goes out.
        if (!(std::cout << text << "\n" << std::flush)) {
            std::cerr << "fencing: cannot write the report to the standard output\n";
            return false;
        }
        return true;
    }
    std::ofstream out(options_.reportFile);
    // Flushed before the test for the same reason, while the stream can still report the failure.
    if (!out || !(out << text << "\n") || !out.flush()) {
        std::cerr << "fencing: cannot write the report to " << options_.reportFile << "\n";
        return false;
    }
    return true;
}

int Game::run() {
    int exitCode = 0;
    if (!prepare(exitCode)) return exitCode;
    loop();
    // Taken before shutdown, while the renderer still has the last frame. A failed screenshot is
    // reported but does not change the exit code.
    if (!options_.screenshotFile.empty()) {
        if (!render_ || !render_->saveScreenshot(options_.screenshotFile))
            std::cerr << "fencing: no screenshot was saved to " << options_.screenshotFile
                      << (options_.headless ? " (nothing is drawn with --headless)" : "") << "\n";
    }
    // Comes before the report and before lastSaveError is read, so a save made while quitting is
    // covered by both.
    engine_->shutdown();
    // The whole process so far: its loading and start-up, every scene and the quit.
    const double wallMs = ProcessClock::elapsedMs();
    if (StopSignal::received())
        std::cerr << "fencing: stopped by signal " << StopSignal::number()
                  << "; progress saved as the game quits\n";
    // A failed report turns success into 1 but does not hide an earlier code.
    if (!writeReport(wallMs) && exitCode == 0) exitCode = 1;
    if (monkey_) {
        std::cout << monkey_->summary() << std::endl;
        // The monkey's verdict replaces a 1 from the report, as broken invariants matter more than
        // a missing file.
        if (monkey_->exitCode() != 0) exitCode = monkey_->exitCode();
    }
    // Progress that did not reach the file is never reported as success.
    const engine::Prefs& prefs = engine_->prefs();
    if (!prefs.lastSaveError().empty()) {
        tell("fencing: your progress could not be saved to " + prefs.file().string() + ": " +
             prefs.lastSaveError());
        if (exitCode == 0) exitCode = 1;
    }
    ended_ = true;
    // A code set during the run wins: a failed input script gives 3 even when the report could not
    // be written either, which alone would give 1.
    return exitCode_ != 0 ? exitCode_ : exitCode;
}
