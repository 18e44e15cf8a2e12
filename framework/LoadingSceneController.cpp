/*
 * Cleans up between two scenes, then loads the one named in SceneManager::targetName. start does
 * the clean-up in one go and launches the LoadTarget coroutine, which waits for the load and turns
 * to the main menu if it failed. Meanwhile update animates the ring on its own clock, so the fill
 * says nothing about real loading progress.
 */
#include "framework/LoadingSceneController.h"

#include "framework/AudioManager.h"
#include "framework/BackListener.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"
#include "platform/Platform.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UISprite.h"

void LoadingSceneController::start() {
    BackListener::ChangeBaseBack(nullptr);
    Platform::HideFeatureView();
    engine::Time::setTimeScale(1.f);
    stopAllRoutines();
    if (engine::GameObject* ring = gameObject().findDescendant("Circle_Sprite"))
        circleSprite.reset(ring->getComponent<engine::UISprite>());
    engine::Resources::current().unloadUnused();
    if (GameManager* manager = GameManager::Instance()) manager->SaveData();
    PoolManager::Instance().ClearPool();
    AudioManager* audio = AudioManager::Instance();
    if (audio) audio->ClearAudioClip();
    startRoutine(LoadTarget());
    if (audio) audio->StopAllEffect();
}

engine::Routine LoadingSceneController::LoadTarget() {
    const std::string target = SceneManager::Instance().targetName;
    async = engine::Engine::instance().scenes().loadSceneAsync(target);
    // The lambda captures its own shared pointer, so the wait stays tied to this load even if
    // async is reassigned.
    auto op = async;
    auto loaded = [op] { return op->isDone(); };
    co_await engine::WaitUntil{loaded};
    // A scene that cannot be loaded must not leave the player on the loading screen.
    if (op->failed() && target != SceneName::MainMenuScene) {
        engine::Log::error("scene '" + target + "' cannot be loaded; going back to the main menu");
        async = engine::Engine::instance().scenes().loadSceneAsync(SceneName::MainMenuScene);
    }
}

void LoadingSceneController::update() {
    // With targetTime at 0.3, a curTime of 0.15 gives a half-filled ring; once past 0.3 the ring
    // shows full for one frame and starts again from 0.
    if (curTime > targetTime) {
        if (engine::UISprite* ring = circleSprite.get()) ring->setFillAmount(1.f);
        curTime = 0.f;
    } else {
        if (engine::UISprite* ring = circleSprite.get()) ring->setFillAmount(curTime / targetTime);
        curTime += engine::Time::deltaTime();
    }
}
