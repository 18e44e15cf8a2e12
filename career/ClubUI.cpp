/*
 * Runs a two-step menu, game choice and then difficulty, that ends in loading a mini-game scene.
 * _curInterface records the step and gameIndex the chosen game (1 bubble, 0 reaction), which
 * LevelButtonMethod() reads at the end. Opening the menu and entering the difficulty step push one
 * back-key entry each, and ClubMenuClose() undoes one step at a time. buttonEnabled gates the
 * choices and the closing alike.
 */
#include "career/ClubUI.h"

#include "framework/BackListener.h"
#include "framework/GameData.h"
#include "framework/SceneManager.h"
#include "platform/MyFlurry.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UISprite.h"

namespace {
const std::string kBubbleScene = "HitBubblesGame";
const std::string kReactionScene = "ReactionGame";
} // namespace

bool ClubUI::GamesAvailable() {
    // Tested first, so the engine's instance is not asked for when no engine exists.
    if (!engine::Engine::exists()) return false;
    auto& scenes = engine::Engine::instance().scenes();
    return scenes.has(kBubbleScene) && scenes.has(kReactionScene);
}

void ClubUI::awake() {
    Initiate();
}

void ClubUI::Initiate() {
    // Runs once, although both awake() and ClubMenuShow() call it; a second pass would add the
    // listeners again and one tap would act twice.
    if (initiated_) return;
    initiated_ = true;
    buttonParent.reset(gameObject().findChild("GameButtonParent"));
    levelParent.reset(gameObject().findChild("LevelButtonParent"));
    bindLook("GameButtonParent/Bubble_Button", "mini_button1", "mini_button2", "buubble", "buubble2");
    bindLook("GameButtonParent/Reaction_Button", "mini_button1", "mini_button2", "reaction1", "reaction2");
    bindLook("LevelButtonParent/Easy_Button", "mini_button3", "mini_button4", "Easy", "Easy2");
    bindLook("LevelButtonParent/Normal_Button", "mini_button3", "mini_button4", "Normal", "Normal2");
    bindLook("LevelButtonParent/Hard_Button", "mini_button3", "mini_button4", "Hard", "Hard2");
    auto click = [this](const std::string& path, std::function<void()> action) {
        // The action is captured by copy because the parameter ends with this call, while the
        // listener stays.
        if (engine::GameObject* g = gameObject().findChild(path))
            engine::UIEventListener::get(*g).onClick.push_back([action](engine::GameObject&) { action(); });
    };
    click("GameButtonParent/Bubble_Button", [this] { bubblePlayMethod(); });
    click("GameButtonParent/Reaction_Button", [this] { reactionPlayMethod(); });
    click("LevelButtonParent/Easy_Button", [this] { LevelButtonMethod(0); });
    click("LevelButtonParent/Normal_Button", [this] { LevelButtonMethod(1); });
    click("LevelButtonParent/Hard_Button", [this] { LevelButtonMethod(2); });
    click("Close_Button", [this] { ClubMenuClose(true); });
}

void ClubUI::bindLook(const std::string& path, const char* back, const char* backPressed, const char* fore,
                      const char* forePressed) {
    engine::GameObject* button = gameObject().findChild(path);
    if (!button) return;
    std::string b = back, bp = backPressed, f = fore, fp = forePressed;
    // The strings are copied into the listener, which swaps the button's own sprite and that of
    // its child "Sprite" on press and restores both on release.
    engine::UIEventListener::get(*button).onPress.push_back([b, bp, f, fp](engine::GameObject& g, bool down) {
        if (auto* s = g.getComponent<engine::UISprite>()) s->setSpriteName(down ? bp : b);
        if (engine::GameObject* caption = g.findChild("Sprite"))
            if (auto* s = caption->getComponent<engine::UISprite>()) s->setSpriteName(down ? fp : f);
    });
}

void ClubUI::showGameChoice() {
    if (auto* l = levelParent.get()) l->setActive(false);
    if (auto* b = buttonParent.get()) b->setActive(true);
}

void ClubUI::ClubMenuShow() {
    Initiate();
    // Reset at each opening, so that the menu starts at the game choice whatever step it was left
    // at.
    _curInterface = curInterface::game;
    gameObject().setActive(true);
    showGameChoice();
    BackListener::PushBackMethod([self = engine::Ref<ClubUI>(this)] {
        if (self) self->ClubMenuClose(false);
    });
}

void ClubUI::bubblePlayMethod() {
    if (!buttonEnabled) return;
    _curInterface = curInterface::level;
    if (auto* b = buttonParent.get()) b->setActive(false);
    if (auto* l = levelParent.get()) l->setActive(true);
    gameIndex = 1;
    // A second entry on top of the one from ClubMenuShow(): the first back press returns to the
    // game choice, the next closes the menu.
    BackListener::PushBackMethod([self = engine::Ref<ClubUI>(this)] {
        if (self) self->ClubMenuClose(false);
    });
}

void ClubUI::reactionPlayMethod() {
    if (!buttonEnabled) return;
    bubblePlayMethod();
    // Must follow the call above, which does the shared step change but sets gameIndex to 1.
    gameIndex = 0;
}

void ClubUI::ClubMenuClose(bool fromButton) {
    if (!buttonEnabled) return;
    // A tap on the close button has not used up the back-key entry of the current step, so it is
    // removed here. At the difficulty step the entry of the game choice stays.
    if (fromButton) BackListener::RemoveTopMethod();
    if (_curInterface == curInterface::level) {
        _curInterface = curInterface::game;
        showGameChoice();
        return;
    }
    gameObject().setActive(false);
    E_closeButton.Invoke(false);
}

void ClubUI::LevelButtonMethod(int levelIndex) {
    if (!buttonEnabled) return;
    // Set before the scene is loaded, so the choice is already in place for the game. Values below
    // 0 count as Easy and those above 1 as Hard.
    GameData::MiniGameMode = levelIndex <= 0   ? MiniGameMode::Easy
                             : levelIndex == 1 ? MiniGameMode::Normal
                                               : MiniGameMode::Hard;
    if (gameIndex == 1)
        MyFlurry::MiniGameBubble();
    else
        MyFlurry::MiniGameReaction();
    SceneManager::Instance().LoadScene(gameIndex == 1 ? kBubbleScene : kReactionScene);
}
