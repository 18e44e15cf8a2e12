#pragma once

#include "engine/core/Component.h"
#include "framework/Void_NoneHandler.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
class UISprite;
} // namespace engine

// The pause panel of the fight scene, the tutorial and the mini-games: continue, or quit
// after a confirmation. Users stop their play on E_Pause and resume it on E_Continue.
// Three states: hidden, the pause page, the confirmation page.
class PauseController : public engine::Component {
public:
    // A hidden panel from the template "PausePanel" under the UI parent, its panel at the
    // given depth; nullptr (logged) when the template is missing or has no PauseController.
    static PauseController* GetPauseObj(engine::Transform* UIParent, int depth);

    void awake() override;
    void InitiateData();

    // The control that called, or nullptr (the back key, a scene's base handler).
    void PauseMethod(engine::GameObject* button);
    void ContinueMethod(engine::GameObject* button);
    void QuitMethod(engine::GameObject* button);
    void QuitPanelShow(bool isShow);
    // The menu scene quitting leads to from here.
    static std::string QuitTarget();

    Void_NoneHandler E_Pause;
    Void_NoneHandler E_Continue;

    engine::GameObject* pauseObj = nullptr;
    engine::UISprite* continueBack = nullptr;
    engine::UISprite* continueFoward = nullptr;
    engine::UISprite* quiteBack = nullptr;
    engine::UISprite* quiteFoward = nullptr;
    engine::GameObject* quitObj = nullptr;
    engine::UISprite* quite_YesBack = nullptr;
    engine::UISprite* quite_YesFoward = nullptr;
    engine::UISprite* quite_NoBack = nullptr;
    engine::UISprite* quite_NoFoward = nullptr;

private:
    // A press listener that swaps the background (and label, when given) sprites.
    static void WirePress(engine::GameObject& button, engine::UISprite* back, engine::UISprite* label,
                          const std::string& labelPressed, const std::string& labelReleased,
                          const std::string& backPressed, const std::string& backReleased);
    engine::GameObject* Child(const std::string& path) const;
    engine::UISprite* SpriteAt(const std::string& path) const;
    bool initiated_ = false;
};
