/*
 * Builds the start sprite hidden, shows it for a fixed time on request and reports the end through
 * E_GameStart. A user generates it, subscribes to E_GameStart and then calls _GameStart, whose
 * routine does the rest.
 */
#include "bout/GameStart.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "framework/ResourcesManager.h"

GameStart* GameStart::GenerateGameStart(engine::Transform* parent) {
    auto tpl = ResourcesManager::LoadTemplate("GameStart_Sprite");
    if (!tpl) {
        engine::Log::error("GameStart: template 'GameStart_Sprite' cannot be loaded");
        return nullptr;
    }
    engine::GameObject* object = tpl->instantiate(parent);
    if (!object) {
        engine::Log::error("GameStart: template 'GameStart_Sprite' made no object");
        return nullptr;
    }
    object->setName("GameStart_Sprite");
    object->transform().setLocalPosition(glm::vec3(0.f));
    object->transform().setLocalScale(glm::vec3(1.f));
    object->setActive(false);
    auto* start = object->getComponent<GameStart>();
    if (!start) engine::Log::error("GameStart: template 'GameStart_Sprite' has no GameStart component");
    return start;
}

void GameStart::_GameStart() {
    // GenerateGameStart leaves the object inactive, so it is switched on before its routine is
    // started.
    gameObject().setActive(true);
    startRoutine(GameStartMethod());
}

engine::Routine GameStart::GameStartMethod() {
    co_await engine::WaitSeconds{kShowTime};
    gameObject().setActive(false);
    // Raised after the sprite is switched off, so handlers already find it hidden.
    E_GameStart();
}
