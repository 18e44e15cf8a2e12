#pragma once

#include "engine/core/Component.h"
#include "framework/Void_NoneHandler.h"

namespace engine {
class Transform;
}

// The one-shot start sprite of the mini-games: shown for 1.5 s, then hidden, then
// E_GameStart is raised.
class GameStart : public engine::Component {
public:
    static constexpr float kShowTime = 1.5f;

    // A new, hidden start sprite from the template "GameStart_Sprite" under the parent;
    // nullptr (logged) when the template is missing or has no GameStart.
    static GameStart* GenerateGameStart(engine::Transform* parent);

    void _GameStart();
    engine::Routine GameStartMethod();

    Void_NoneHandler E_GameStart;
};
