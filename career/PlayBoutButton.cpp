/*
 * Turns a click on a scene object into a bout: the scene fields give mode, city and level,
 * configure checks the mode, start hooks up the pressed look and the click, and Play copies the
 * three values into GameData and loads the next scene.
 */
#include "career/PlayBoutButton.h"

#include "data/PlayerPrefsManager.h"
#include "framework/AudioManager.h"
#include "framework/GameData.h"
#include "framework/GameMode.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"

#include "engine/core/Log.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UISprite.h"

void PlayBoutButton::declareFields(engine::SceneFields& f) {
    f.add("mode", mode_, std::string("Regular"));
    f.add("city", city_, 1);
    f.add("level", level_, 1);
}

void PlayBoutButton::configure(const engine::SceneData&) {
    // An unknown mode is reported with the object's name and replaced here, so Play finds a mode
    // it can convert.
    if (!GameModeFromName(mode_)) {
        engine::Log::error("PlayBoutButton on '" + gameObject().name() + "': unknown bout mode '" + mode_ +
                           "'; playing a Regular bout");
        mode_ = "Regular";
    }
}

void PlayBoutButton::start() {
    auto& listener = engine::UIEventListener::get(gameObject());
    // Captures nothing: the listener passes the button in, and a missing background or caption
    // just skips its change of look.
    listener.onPress.push_back([](engine::GameObject& button, bool pressed) {
        if (auto* background = button.getComponent<engine::UISprite>())
            background->setSpriteName(pressed ? "Down_button2" : "Down_button1");
        if (engine::GameObject* caption = button.findChild("Sprite"))
            if (auto* sprite = caption->getComponent<engine::UISprite>())
                sprite->setSpriteName(pressed ? "button_play2" : "button_play");
    });
    listener.onClick.push_back([this](engine::GameObject&) { Play(); });
}

void PlayBoutButton::Play() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect("ButtonClick");
    if (PlayerPrefsManager::NewbieGuide_1()) {
        // There is no guided first bout to play yet: the player starts as after it, or the
        // fencers would wait for the guide's rules.
        engine::Log::info("the guided first bout is not part of this build; starting as after it");
        PlayerPrefsManager::NewbieGuide_1(false);
    }
    // GameData is written before LoadScene, so the choice is in place when the scene changes.
    GameData::gameMode = GameModeFromName(mode_).value_or(GameMode::Regular);
    GameData::CurCityID = city_;
    GameData::Level = level_;
    SceneManager::Instance().LoadScene(SceneName::GameMenuScene);
}
