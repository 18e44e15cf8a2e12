/*
 * Runs the whole engine inside a test, one fixed-length frame at a time. The constructor settles
 * the folders and log recording and then boots; boot and shutDown are a pair that restart() runs
 * back to back on the same data folder. Game state kept in statics is reset on both sides of a
 * run, because it would otherwise leak from one test into the next. Input calls only queue events,
 * so a test has to step before the game reacts to them. Modules that are not built are left out by
 * the preprocessor switches.
 */
#include "tests/harness/ScenarioHarness.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "framework/BackListener.h"
#include "framework/FrameworkComponents.h"
#include "framework/GameData.h"
#include "framework/MVC_MainController.h"
#include "framework/PoolManager.h"
#include "platform/Platform.h"

#include <cmath>

#if FENCING_HARNESS_HAS_PHYSICS
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#endif
#if FENCING_HARNESS_HAS_ANIMATION
#include "engine/animation/AnimationComponents.h"
#include "engine/animation/AnimationSystem.h"
#endif
#if FENCING_HARNESS_HAS_RENDER
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#endif
#if FENCING_HARNESS_HAS_AUDIO
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#endif
#if FENCING_HARNESS_HAS_UI
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#endif
#if FENCING_HARNESS_HAS_FENCING
#include "fencing/FencingComponents.h"
#endif
#if FENCING_HARNESS_HAS_BOUT
#include "bout/BoutComponents.h"
#endif
#if FENCING_HARNESS_HAS_CAREER
#include "career/CareerComponents.h"
#include "career/GameMenuUI.h"
#endif
#if FENCING_HARNESS_HAS_MINIGAMES
#include "minigames/MinigamesComponents.h"
#endif
#if FENCING_HARNESS_HAS_TUTORIAL
#include "tutorial/TutorialComponents.h"
#endif
#if FENCING_HARNESS_HAS_ECONOMY
#include "economy/EconomyComponents.h"
#endif
#if FENCING_HARNESS_HAS_PLATFORM
#include "platform/PlatformComponents.h"
#endif

#ifndef FENCING_TEST_RESOURCES
#error "FENCING_TEST_RESOURCES must name the build's resources folder"
#endif

ScenarioHarness::ScenarioHarness() : ScenarioHarness(Options{}) {}

// The data folder must be known before boot(), which derives the preference file from it, and the
// log callback is added before boot() so that messages from starting up are recorded too.
ScenarioHarness::ScenarioHarness(Options options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        // The folder belongs to the harness and not to one boot, so it survives restart().
        tempData_ = std::make_unique<TempFolder>("fencing-data");
        dataDir_ = tempData_->path();
    } else {
        dataDir_ = options_.dataDir;
        std::filesystem::create_directories(dataDir_);
    }
    if (options_.resourcesRoot.empty()) options_.resourcesRoot = defaultResourcesRoot();
    // The callback holds this harness's address, so the harness cannot be copied and the
    // destructor has to remove the callback.
    logCallback_ = engine::Log::addCallback(
        [this](const std::string& message, const std::string&, engine::LogKind kind) {
            log_.push_back(LogLine{kind, message});
        });
    engine::Log::setQuiet(options_.quietLog);
    boot();
}

ScenarioHarness::~ScenarioHarness() {
    // Goes first, so that messages logged while quitting still reach log_ and the engine is gone
    // before the temporary data folder is deleted with the members.
    shutDown();
    engine::Log::removeCallback(logCallback_);
    engine::Log::setQuiet(false);
    // Ends any fixed time a test has set, which would otherwise carry over into the next test.
    engine::Clock::setNowForTesting(std::nullopt);
}

std::filesystem::path ScenarioHarness::defaultResourcesRoot() {
    return FENCING_TEST_RESOURCES;
}

void ScenarioHarness::registerComponentTypes() {
#if FENCING_HARNESS_HAS_PHYSICS
    engine::registerPhysicsComponents();
#endif
#if FENCING_HARNESS_HAS_ANIMATION
    engine::registerAnimationComponents();
#endif
#if FENCING_HARNESS_HAS_RENDER
    engine::registerRenderComponents();
#endif
#if FENCING_HARNESS_HAS_AUDIO
    engine::registerAudioComponents();
#endif
#if FENCING_HARNESS_HAS_UI
    engine::registerUIComponents();
#endif
    registerFrameworkComponents();
#if FENCING_HARNESS_HAS_FENCING
    registerFencingComponents();
#endif
#if FENCING_HARNESS_HAS_BOUT
    registerBoutComponents();
#endif
#if FENCING_HARNESS_HAS_CAREER
    registerCareerComponents();
#endif
#if FENCING_HARNESS_HAS_MINIGAMES
    registerMinigamesComponents();
#endif
#if FENCING_HARNESS_HAS_TUTORIAL
    registerTutorialComponents();
#endif
#if FENCING_HARNESS_HAS_ECONOMY
    registerEconomyComponents();
#endif
#if FENCING_HARNESS_HAS_PLATFORM
    registerPlatformComponents();
#endif
}

// Called at the start of every boot and again after the engine is gone. Values that a test writes
// to GameData before it builds or restarts the harness are therefore lost; set them afterwards.
void ScenarioHarness::resetGameState() {
    GameData::ResetToInitialValues();
    MVC_MainController::Instance().ClearMVCInfo();
    PoolManager::Instance().ClearPool();
    BackListener::ChangeBaseBack(nullptr);
    // No native layer unless a test gives one; the advert counter starts again.
    Platform::currentActivity = nullptr;
    // This counter is separate from GameData::adsCounter, which the reset above covers.
    Platform::adsCounter = 0;
    Platform::ForgetPendingPurchases();
#if FENCING_HARNESS_HAS_CAREER
    // A new run of the program shows the main menu for the first time again.
    GameMenuUI::isFirstIN = true;
    GameMenuUI::isPowerfulGuide = false;
#endif
}

void ScenarioHarness::boot() {
    resetGameState();
    engine::EngineConfig config;
    config.resourcesRoot = options_.resourcesRoot;
    // The path is the same on every boot of this harness, so a restarted game finds what the
    // previous run saved.
    config.prefsFile = prefsFile();
    config.headless = true;
    // A restart begins again from the same seed and does not continue the earlier random sequence.
    config.seed = options_.seed;
    engine_ = std::make_unique<engine::Engine>(config);
    // After the engine exists, so that loaders go to its resources.
    registerComponentTypes();
    // The frame systems of the modules that are built join the engine's frame, in the
    // order the app adds them.
    auto join = [this](std::unique_ptr<engine::FrameSystem> s) {
        // The engine gets a bare pointer and systems_ keeps the ownership. The pointer is taken
        // before the move, after which s is null.
        engine_->addSystem(s.get());
        systems_.push_back(std::move(s));
    };
#if FENCING_HARNESS_HAS_PHYSICS
    join(std::make_unique<engine::PhysicsSystem>());
#endif
#if FENCING_HARNESS_HAS_ANIMATION
    join(std::make_unique<engine::AnimationSystem>());
#endif
#if FENCING_HARNESS_HAS_RENDER
    join(engine::RenderSystem::createHeadless());
#endif
#if FENCING_HARNESS_HAS_AUDIO
    join(engine::AudioSystem::createSilent());
#endif
#if FENCING_HARNESS_HAS_UI
    join(std::make_unique<engine::UISystem>()); // joins by itself; adding again is harmless
#endif
    (void)join;
}

void ScenarioHarness::shutDown() {
    // There is no engine after a shutdown, or when a boot during restart() threw, so the
    // destructor can call this in either case.
    if (!engine_) return;
    // The systems are still joined here, so they are present while the engine runs its shutdown.
    engine_->shutdown();
    // Systems leave before the engine goes, newest first.
    while (!systems_.empty()) {
        // Must come before pop_back(), which destroys the system; the other way round the engine
        // would be left with a dangling pointer.
        engine_->removeSystem(systems_.back().get());
        systems_.pop_back();
    }
    engine_.reset();
    // Nothing of the finished run may be reached from the next one.
    resetGameState();
}

// Pointers taken from the old world are dead after this. The recorded log and the frame count
// carry on, so errors() covers both runs unless the test calls clearLog() in between.
void ScenarioHarness::restart() {
    shutDown();
    boot();
}

bool ScenarioHarness::loadScene(const std::string& name) {
    return engine_->scenes().loadSceneImmediately(name);
}

bool ScenarioHarness::loadScene(const std::string& name, std::function<void()> builder) {
    // The builder is registered before the load because the load finds it by name.
    registerScene(name, std::move(builder));
    return loadScene(name);
}

void ScenarioHarness::registerScene(const std::string& name, std::function<void()> builder) {
    engine_->scenes().registerBuilder(name, std::move(builder));
}

const std::string& ScenarioHarness::activeSceneName() const {
    return engine_->scenes().activeSceneName();
}

// Every frame gets the same length whatever the real time, so results do not depend on the
// machine's speed. Zero or a negative count runs nothing.
void ScenarioHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->runFrame(engine::Engine::kHeadlessFrameTime);
        ++framesRun_;
    }
}

void ScenarioHarness::stepSeconds(float seconds) {
    if (seconds <= 0.f) return;
    const double frames =
        static_cast<double>(seconds) / static_cast<double>(engine::Engine::kHeadlessFrameTime);
    // Rounds up, so 0.02 s, about 1.2 frames, runs 2. The small subtraction absorbs rounding: a
    // quotient of 90.0000005 gives 90 frames and not 91.
    step(static_cast<int>(std::ceil(frames - 1e-6)));
}

// The condition is tested before each frame, so one that already holds costs no frame, and once
// more after the last frame, so a change made by that frame still counts.
bool ScenarioHarness::stepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        step();
    }
    return condition();
}

void ScenarioHarness::pressKey(engine::Key key) {
    engine_->input().pushKey(key, true);
}
void ScenarioHarness::releaseKey(engine::Key key) {
    engine_->input().pushKey(key, false);
}
void ScenarioHarness::tapKey(engine::Key key) {
    engine_->input().tapKey(key);
}
void ScenarioHarness::pointerDown(glm::vec2 p, int button) {
    engine_->input().pushPointerButton(button, true, p);
}
void ScenarioHarness::pointerUp(glm::vec2 p, int button) {
    engine_->input().pushPointerButton(button, false, p);
}
void ScenarioHarness::pointerMove(glm::vec2 p) {
    engine_->input().pushPointerMove(p);
}
void ScenarioHarness::touch(int fingerId, engine::TouchPhase phase, glm::vec2 p) {
    engine_->input().pushTouch(fingerId, phase, p);
}

bool ScenarioHarness::press(const std::string& path) {
#if FENCING_HARNESS_HAS_UI
    engine::GameObject* g = find(path);
    engine::UISystem* ui = engine::UISystem::current();
    // A missing object or UI system gives false, so the test can report it without a crash.
    return g && ui && ui->pressObject(*g);
#else
    (void)path;
    return false;
#endif
}

bool ScenarioHarness::release(const std::string& path) {
#if FENCING_HARNESS_HAS_UI
    engine::GameObject* g = find(path);
    engine::UISystem* ui = engine::UISystem::current();
    return g && ui && ui->releaseObject(*g);
#else
    (void)path;
    return false;
#endif
}

// A failed press runs no frame. The path is looked up again for the release, so a control that
// disappears during the frame in between makes the click return false, though the second frame
// still runs.
bool ScenarioHarness::click(const std::string& path) {
    if (!press(path)) return false;
    step();
    const bool released = release(path);
    step();
    return released;
}

engine::GameObject* ScenarioHarness::find(const std::string& path) const {
    return engine_->world().find(path);
}

// Warnings are left out. The messages are copies, so they stay valid after clearLog().
std::vector<std::string> ScenarioHarness::errors() const {
    std::vector<std::string> out;
    for (const auto& l : log_)
        if (l.kind == engine::LogKind::Error || l.kind == engine::LogKind::Exception)
            out.push_back(l.message);
    return out;
}

// Matches a case-sensitive part of a message of any kind, warnings included.
bool ScenarioHarness::logContains(const std::string& text) const {
    for (const auto& l : log_)
        if (l.message.find(text) != std::string::npos) return true;
    return false;
}
