/*
 * Polls the platform each frame until its time left is negative, then loads the next scene.
 */
#include "framework/FirstSceneController.h"

#include "framework/SceneName.h"
#include "platform/Platform.h"

#include "engine/core/Engine.h"

void FirstSceneController::update() {
    if (isGetReady) return;
    if (Platform::GetTimeLeft() < 0) {
        // Set before the routine starts, so later frames cannot begin a second load.
        isGetReady = true;
        startRoutine(LoadMenu());
    }
}

engine::Routine FirstSceneController::LoadMenu() {
    const std::string target = firstTarget.empty() ? std::string(SceneName::MainMenuScene) : firstTarget;
    async = engine::Engine::instance().scenes().loadSceneAsync(target);
    // Five seconds is a minimum: a load that takes 8 is waited for until it is done.
    co_await engine::WaitSeconds{5.f};
    auto op = async;
    auto loaded = [op] { return op->isDone(); };
    co_await engine::WaitUntil{loaded};
    Platform::HideFakeLoading();
}
