/*
 * Runs the one-time start-up of the surviving manager and writes the store out on request. A
 * duplicate that lost in awake is kept out of start, pause and quit by the IsInstance check.
 */
#include "framework/GameManager.h"

#include "data/PlayerInfo.h"
#include "data/PlayerPrefsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

void GameManager::awake() {
    MonoSingleton<GameManager>::awake();
}

void GameManager::start() {
    if (!IsInstance()) return;
    gameObject().world().dontDestroyOnLoad(&gameObject());
    PlayerPrefsManager::InitiatePlayerPrefsData();
    PlayerInfo::Instance().InitiatePlayerInfo();
    // Comes last, so the callback finds the stored state and the player info already initialised.
    if (E_FirstRunInitiated) E_FirstRunInitiated();
}

void GameManager::onApplicationPause(bool paused) {
    if (paused && IsInstance()) PlayerPrefsManager::IsNewUser(false);
}

void GameManager::onApplicationQuit() {
    if (IsInstance()) PlayerPrefsManager::IsNewUser(false);
}

void GameManager::SaveData() {
    engine::Prefs::current().save();
}
