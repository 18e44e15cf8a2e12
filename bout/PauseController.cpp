/*
 * Shows the pause panel and moves between its pause page and its quit confirmation, keeping the
 * back key in step. InitiateData finds the parts by path and wires their listeners; after that,
 * clicks arrive in lambdas that call ContinueMethod, QuitMethod or QuitPanelShow. PauseMethod and
 * the quit button each push a handler to BackListener, and the continue, close and no buttons take
 * one off again. The lambdas hold the panel by Ref and do nothing once it is gone.
 */
#include "bout/PauseController.h"

#include "bout/BoutHooks.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "framework/BackListener.h"
#include "framework/GameData.h"
#include "framework/ResourcesManager.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"

namespace {
const char* const kBackPressed = "button_149_2";
const char* const kBackReleased = "button_149_1";
const char* const kClosePressed = "close_button2";
const char* const kCloseReleased = "close_button";
} // namespace

PauseController* PauseController::GetPauseObj(engine::Transform* UIParent, int depth) {
    auto tpl = ResourcesManager::LoadTemplate("PausePanel");
    engine::GameObject* object = tpl ? tpl->instantiate(UIParent) : nullptr;
    if (!object) {
        engine::Log::error("PauseController: template 'PausePanel' cannot be instantiated");
        return nullptr;
    }
    object->setActive(false);
    // A missing UIPanel costs only the depth; the object is still set up and its PauseController
    // returned.
    if (auto* panel = object->getComponent<engine::UIPanel>())
        panel->setDepth(depth);
    else
        engine::Log::error("PauseController: template 'PausePanel' has no UIPanel");
    object->transform().setParent(UIParent, false);
    // Position and scale are local values, so they are set once the parent is in place.
    object->transform().setLocalPosition(glm::vec3(0.f));
    object->transform().setLocalScale(glm::vec3(1.f));
    auto* pause = object->getComponent<PauseController>();
    if (!pause) engine::Log::error("PauseController: template 'PausePanel' has no PauseController");
    return pause;
}

void PauseController::awake() {
    InitiateData();
}

engine::GameObject* PauseController::Child(const std::string& path) const {
    engine::Transform* t = transform().find(path);
    if (!t)
        engine::Log::error("PauseController: no object '" + path + "' under '" + gameObject().name() + "'");
    return t ? &t->gameObject() : nullptr;
}

engine::UISprite* PauseController::SpriteAt(const std::string& path) const {
    engine::GameObject* object = Child(path);
    auto* sprite = object ? object->getComponent<engine::UISprite>() : nullptr;
    // Child has already logged a missing object, so only a missing sprite is reported here.
    if (object && !sprite) engine::Log::error("PauseController: '" + path + "' has no UISprite");
    return sprite;
}

// The listener outlives this call, so it copies the strings and holds the sprites by Ref instead
// of by plain pointer. Either sprite may be null; a press then leaves that part out, as for the
// close button, which has no label.
void PauseController::WirePress(engine::GameObject& button, engine::UISprite* back, engine::UISprite* label,
                                const std::string& labelPressed, const std::string& labelReleased,
                                const std::string& backPressed, const std::string& backReleased) {
    engine::Ref<engine::UISprite> backRef(back);
    engine::Ref<engine::UISprite> labelRef(label);
    engine::UIEventListener::get(button).onPress.push_back([backRef, labelRef, labelPressed, labelReleased,
                                                            backPressed,
                                                            backReleased](engine::GameObject&, bool pressed) {
        if (auto* b = backRef.get()) b->setSpriteName(pressed ? backPressed : backReleased);
        if (auto* l = labelRef.get()) l->setSpriteName(pressed ? labelPressed : labelReleased);
    });
}

void PauseController::InitiateData() {
    // A second run would add the listeners again, and one click would then run its handler twice.
    if (initiated_) return;
    initiated_ = true;
    pauseObj = Child("Pause_Sprite");
    continueBack = SpriteAt("Pause_Sprite/Continue_Button");
    continueFoward = SpriteAt("Pause_Sprite/Continue_Button/Sprite");
    quiteBack = SpriteAt("Pause_Sprite/Quit_Button");
    quiteFoward = SpriteAt("Pause_Sprite/Quit_Button/Sprite");
    quitObj = Child("Quit_Sprite");
    quite_YesBack = SpriteAt("Quit_Sprite/Yes_Button");
    quite_YesFoward = SpriteAt("Quit_Sprite/Yes_Button/Yes_Sprite");
    quite_NoBack = SpriteAt("Quit_Sprite/No_Button");
    quite_NoFoward = SpriteAt("Quit_Sprite/No_Button/No_Sprite");

    engine::Ref<PauseController> self(this);
    auto backToPausePage = [self] {
        if (auto* p = self.get()) p->QuitPanelShow(false);
    };
    // The sprite's object is the button itself, so without the sprite this button stays unwired
    // while the others are still set up.
    if (continueBack) {
        engine::GameObject& button = continueBack->gameObject();
        WirePress(button, continueBack, continueFoward, "continue2", "continue1", kBackPressed,
                  kBackReleased);
        // Passing the button instead of nullptr tells ContinueMethod that the handler pushed by
        // PauseMethod still has to be taken off.
        engine::UIEventListener::get(button).onClick.push_back([self](engine::GameObject& b) {
            if (auto* p = self.get()) p->ContinueMethod(&b);
        });
    }
    if (engine::GameObject* close = Child("Pause_Sprite/Close_Button")) {
        // The close button is its own icon, with the icon's pressed look.
        WirePress(*close, close->getComponent<engine::UISprite>(), nullptr, "", "", kClosePressed,
                  kCloseReleased);
        engine::UIEventListener::get(*close).onClick.push_back([self](engine::GameObject& b) {
            if (auto* p = self.get()) p->ContinueMethod(&b);
        });
    }
    if (quiteBack) {
        engine::GameObject& button = quiteBack->gameObject();
        WirePress(button, quiteBack, quiteFoward, "quit2", "quit1", kBackPressed, kBackReleased);
        engine::UIEventListener::get(button).onClick.push_back([self, backToPausePage](engine::GameObject&) {
            if (auto* p = self.get()) {
                // Goes on top of the handler from PauseMethod, so the back key returns to the
                // pause page first and does not resume play straight from the confirmation.
                BackListener::PushBackMethod(backToPausePage);
                p->QuitPanelShow(true);
            }
        });
    }
    if (quite_YesBack) {
        engine::GameObject& button = quite_YesBack->gameObject();
        WirePress(button, quite_YesBack, quite_YesFoward, "yes2", "yes1", kBackPressed, kBackReleased);
        engine::UIEventListener::get(button).onClick.push_back([self](engine::GameObject& b) {
            if (auto* p = self.get()) p->QuitMethod(&b);
        });
    }
    if (quite_NoBack) {
        engine::GameObject& button = quite_NoBack->gameObject();
        WirePress(button, quite_NoBack, quite_NoFoward, "no2", "no1", kBackPressed, kBackReleased);
        engine::UIEventListener::get(button).onClick.push_back([self](engine::GameObject&) {
            if (auto* p = self.get()) {
                // Takes off the entry that the quit button pushed. If it stayed, the next back
                // press would only show the pause page again instead of resuming.
                BackListener::RemoveTopMethod();
                p->QuitPanelShow(false);
            }
        });
    }
}

// One flag drives both pages in opposite directions, so the two are not shown together.
void PauseController::QuitPanelShow(bool isShow) {
    if (quitObj) quitObj->setActive(isShow);
    if (pauseObj) pauseObj->setActive(!isShow);
}

void PauseController::PauseMethod(engine::GameObject*) {
    gameObject().setActive(true);
    // The panel may have been hidden while on the confirmation page, so each pause starts again
    // from the pause page.
    QuitPanelShow(false);
    if (!PlayerPrefsManager::NewbieGuide_1() && !PlayerPrefsManager::NewbieGuide_2()) {
        BoutHooks::Call(BoutHooks::ShowFeatureView);
        BoutHooks::Call(BoutHooks::MySmallAdsCountShow);
    }
    E_Pause();
    engine::Ref<PauseController> self(this);
    BackListener::PushBackMethod([self] {
        if (auto* p = self.get()) p->ContinueMethod(nullptr);
    });
}

void PauseController::ContinueMethod(engine::GameObject* button) {
    gameObject().setActive(false);
    BoutHooks::Call(BoutHooks::HideFeatureView);
    E_Continue();
    // With nullptr the back list is left to the caller; removing an entry here as well could drop
    // a handler that belongs to something else.
    if (button) BackListener::RemoveTopMethod();
}

// Decided from the state at the moment of the call. A regular bout outside the guides leads to the
// game menu; the same bout with either guide flag set, or one in ranking mode, leads to the main
// menu, as do the two mini-game scenes.
std::string PauseController::QuitTarget() {
    const std::string& scene = engine::Engine::instance().scenes().activeSceneName();
    if (PlayerPrefsManager::NewbieGuide_1() || PlayerPrefsManager::NewbieGuide_2() ||
        scene == SceneName::ReactionGame || scene == SceneName::HitBubblesGame ||
        GameData::gameMode == GameMode::Ranking)
        return SceneName::MainMenuScene;
    return SceneName::GameMenuScene;
}

void PauseController::QuitMethod(engine::GameObject*) {
    // Quitting does not raise E_Continue, so a time scale lowered by an E_Pause listener would
    // otherwise still hold when the next scene is loaded.
    engine::Time::setTimeScale(1.f);
    SceneManager::Instance().LoadScene(QuitTarget());
    engine::Ref<PauseController> self(this);
    BackListener::PushBackMethod([self] {
        if (auto* p = self.get()) p->QuitPanelShow(false);
    });
}
