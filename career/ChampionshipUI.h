#pragma once

#include "framework/Void_NoneHandler.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class TweenAlpha;
class UILabel;
class UISprite;
} // namespace engine

// The championship's bracket on the fight scene's "Championship_Panel": eight first-round
// boxes, four second-round boxes, the two finalists and the winner's box, each with its
// name and the lines leading out of it. The fight fills it between rounds and opens it;
// a tap on its background (or the back key) closes it and starts the next round.
class ChampionshipUI : public engine::Component {
public:
    // One box of the bracket.
    class championshipGrid {
    public:
        enum class gridState { current = 0, lose = 1, win = 2 };

        // The box "Background/<path>" with its "Label" and the children of its "LineParent".
        void Bind(engine::GameObject* box);
        void SetGridState(gridState state);
        void SetName(const std::string& name);

        engine::Ref<engine::UISprite> borderSprite;
        engine::Ref<engine::UILabel> nameLabel;
        std::vector<engine::Ref<engine::UISprite>> lineSprites;
    };
    using gridState = championshipGrid::gridState;

    static constexpr const char* kPlayerName = "You";

    void awake() override;

    void SetFirstRoundInfo(const std::array<std::string, 7>& names);
    void SetSecondRoundInfo(int ranking_1, int ranking_2, int ranking_3);
    void SetThirdRoundInfo(int ranking);
    void ChampionShipShow();
    // The control that closed the panel, or nullptr (the back key, the fight's set-up).
    void ChampionShipClose(engine::GameObject* button);
    void RegiSterGameStartMethod(Void_NoneHandler::Handler gameStart);

    std::array<championshipGrid, 8> round_1;
    std::array<championshipGrid, 4> round_2;
    std::array<championshipGrid, 2> round_3;
    championshipGrid finalGrid;
    engine::Ref<engine::TweenAlpha> tweenAlpha;
    std::vector<std::string> names;
    Void_NoneHandler GameStart;

private:
    // Finds the boxes once; the operations may come before the panel was first switched on.
    void Build();
    bool built_ = false;
};
