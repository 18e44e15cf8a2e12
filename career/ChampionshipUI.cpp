/*
 * Fills and shows a knockout bracket in which the player holds position 1 of each round. names
 * carries the current opponents forward: SetFirstRoundInfo() stores seven, SetSecondRoundInfo()
 * picks three of them by position and SetThirdRoundInfo() picks one of those, so the three must be
 * called in that order. Build() finds the boxes on first use. ChampionShipShow() opens the panel
 * and registers the back key; ChampionShipClose(), reached from a tap or that key, hides it and
 * fires GameStart.
 */
#include "career/ChampionshipUI.h"

#include "framework/BackListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace {

struct GridLook {
    const char* box;
    const char* line;
};

// Only a win has its own line sprite; current and lose share line_1 and differ in the box alone.
GridLook LookOf(ChampionshipUI::gridState state) {
    switch (state) {
    case ChampionshipUI::gridState::lose:
        return {"promotion_4", "line_1"};
    case ChampionshipUI::gridState::win:
        return {"promotion_3", "line_3"};
    case ChampionshipUI::gridState::current:
    default:
        return {"promotion_2", "line_1"};
    }
}

// Whether a bracket position of a round of `count` boxes is a valid opponent's position.
bool OpponentPosition(int position, int count) {
    // Position 1 is the player's, so opponents start at 2 and the name for a position is
    // names[position - 2].
    return position >= 2 && position <= count;
}

} // namespace

void ChampionshipUI::championshipGrid::Bind(engine::GameObject* box) {
    // A box that was not found leaves the references empty, and the setters then skip it.
    if (!box) return;
    borderSprite.reset(box->getComponent<engine::UISprite>());
    if (engine::GameObject* label = box->findChild("Label"))
        nameLabel.reset(label->getComponent<engine::UILabel>());
    // Emptied first, so that binding again replaces the lines instead of doubling them.
    lineSprites.clear();
    if (engine::GameObject* lines = box->findChild("LineParent"))
        for (engine::Transform* child : lines->transform().children())
            if (auto* sprite = child->gameObject().getComponent<engine::UISprite>())
                lineSprites.emplace_back(sprite);
}

void ChampionshipUI::championshipGrid::SetGridState(gridState state) {
    const GridLook look = LookOf(state);
    if (engine::UISprite* box = borderSprite.get()) box->setSpriteName(look.box);
    for (auto& line : lineSprites)
        if (engine::UISprite* sprite = line.get()) sprite->setSpriteName(look.line);
}

void ChampionshipUI::championshipGrid::SetName(const std::string& name) {
    if (engine::UILabel* label = nameLabel.get()) label->setText(name);
}

void ChampionshipUI::awake() {
    Build();
}

void ChampionshipUI::Build() {
    if (built_) return;
    // Set before the lookup, so a panel without a background logs its error once, not at each
    // operation.
    built_ = true;
    engine::GameObject* background = gameObject().findChild("Background");
    if (!background) {
        engine::Log::error("ChampionshipUI: '" + gameObject().name() + "' has no 'Background'");
        return;
    }
    auto bind = [background](championshipGrid& grid, int round, int k) {
        // Boxes are named by round and position: 1_1 to 1_8, 2_1 to 2_4, 3_1 and 3_2, then 4_1.
        const std::string path = std::to_string(round) + "_" + std::to_string(k);
        engine::GameObject* box = background->findChild(path);
        if (!box) engine::Log::error("ChampionshipUI: no bracket box 'Background/" + path + "'");
        grid.Bind(box);
    };
    for (int k = 1; k <= 8; ++k)
        bind(round_1[static_cast<std::size_t>(k - 1)], 1, k);
    for (int k = 1; k <= 4; ++k)
        bind(round_2[static_cast<std::size_t>(k - 1)], 2, k);
    for (int k = 1; k <= 2; ++k)
        bind(round_3[static_cast<std::size_t>(k - 1)], 3, k);
    bind(finalGrid, 4, 1);
    tweenAlpha.reset(background->getComponent<engine::TweenAlpha>());
    // The listener holds a reference that is tested at each tap, so it does nothing once the panel
    // is gone.
    engine::Ref<ChampionshipUI> self(this);
    engine::UIEventListener::get(*background).onClick.push_back([self](engine::GameObject& control) {
        if (ChampionshipUI* ui = self.get()) ui->ChampionShipClose(&control);
    });
}

void ChampionshipUI::SetFirstRoundInfo(const std::array<std::string, 7>& firstNames) {
    Build();
    names.assign(firstNames.begin(), firstNames.end());
    round_1[0].SetGridState(gridState::current);
    round_1[0].SetName(kPlayerName);
    // Box index 0 is the player's, so names[0] goes to round_1[1] and names[6] to round_1[7].
    for (std::size_t k = 1; k <= names.size(); ++k) {
        round_1[k].SetGridState(gridState::lose);
        round_1[k].SetName(names[k - 1]);
    }
}

void ChampionshipUI::SetSecondRoundInfo(int ranking_1, int ranking_2, int ranking_3) {
    Build();
    const std::array<int, 3> rankings{ranking_1, ranking_2, ranking_3};
    // All three positions are checked before anything changes, so a bad one leaves the bracket and
    // names as they were. The size test is needed too: position 8 is in range, yet names[6] is
    // absent if the first round was not filled.
    for (int r : rankings)
        if (!OpponentPosition(r, 8) || static_cast<std::size_t>(r - 2) >= names.size()) {
            engine::Log::error("ChampionshipUI: no first-round fencer at position " + std::to_string(r));
            return;
        }
    // Rankings 3, 5 and 8 pick names[1], names[3] and names[6], which go to round_2[1], [2] and
    // [3].
    std::vector<std::string> next;
    for (int r : rankings)
        next.push_back(names[static_cast<std::size_t>(r - 2)]);
    for (int k = 1; k <= 8; ++k) {
        const bool won = k == 1 || k == ranking_1 || k == ranking_2 || k == ranking_3;
        round_1[static_cast<std::size_t>(k - 1)].SetGridState(won ? gridState::win : gridState::lose);
    }
    round_2[0].SetGridState(gridState::current);
    round_2[0].SetName(kPlayerName);
    for (std::size_t k = 0; k < next.size(); ++k)
        round_2[k + 1].SetName(next[k]);
    names = std::move(next);
}

void ChampionshipUI::SetThirdRoundInfo(int ranking) {
    Build();
    if (!OpponentPosition(ranking, 4) || static_cast<std::size_t>(ranking - 2) >= names.size()) {
        engine::Log::error("ChampionshipUI: no second-round fencer at position " + std::to_string(ranking));
        return;
    }
    // A copy, because names is overwritten below. Ranking 3 picks names[1], the second of the
    // three opponents the previous round left.
    const std::string finalist = names[static_cast<std::size_t>(ranking - 2)];
    for (int k = 1; k <= 4; ++k) {
        const bool won = k == 1 || k == ranking;
        round_2[static_cast<std::size_t>(k - 1)].SetGridState(won ? gridState::win : gridState::lose);
    }
    round_3[0].SetGridState(gridState::current);
    round_3[0].SetName(kPlayerName);
    round_3[1].SetName(finalist);
    names = {finalist};
}

void ChampionshipUI::ChampionShipShow() {
    Build();
    gameObject().setActive(true);
    if (engine::TweenAlpha* tween = tweenAlpha.get()) {
        tween->resetToBeginning();
        tween->playForward();
    }
    engine::Ref<ChampionshipUI> self(this);
    BackListener::PushBackMethod([self] {
        if (ChampionshipUI* ui = self.get()) ui->ChampionShipClose(nullptr);
    });
}

void ChampionshipUI::ChampionShipClose(engine::GameObject* button) {
    gameObject().setActive(false);
    if (GameStart) GameStart();
    // After a tap the entry pushed by ChampionShipShow() is still registered, so it is removed
    // here; the back key's callback passes nullptr and skips this.
    if (button) BackListener::RemoveTopMethod();
}

void ChampionshipUI::RegiSterGameStartMethod(Void_NoneHandler::Handler gameStart) {
    // Clearing first keeps a single handler, so registering again does not start the round twice
    // on close.
    GameStart.Clear();
    GameStart.Add(std::move(gameStart));
}
