#pragma once

#include "framework/Void_BoolHandler.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class GameObject;
} // namespace engine

// The mini-game club of the main menu: the bubble game or the reaction game, then a
// difficulty, which starts that game's scene. The back key steps back from the difficulty
// to the game choice, and closes the club from there.
class ClubUI : public engine::Component {
public:
    enum class curInterface { game = 0, level = 1 };

    void awake() override;

    void ClubMenuShow();
    void ClubMenuClose(bool fromButton);
    void bubblePlayMethod();
    void reactionPlayMethod();
    void LevelButtonMethod(int levelIndex);

    // Whether both games are part of this build (the club is offered only then).
    static bool GamesAvailable();

    curInterface _curInterface = curInterface::game;
    int gameIndex = 1;
    bool buttonEnabled = true;
    Void_BoolHandler E_closeButton;

private:
    void Initiate();
    void bindLook(const std::string& path, const char* back, const char* backPressed, const char* fore,
                  const char* forePressed);
    void showGameChoice();

    engine::Ref<engine::GameObject> buttonParent;
    engine::Ref<engine::GameObject> levelParent;
    bool initiated_ = false;
};
