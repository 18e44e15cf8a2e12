#pragma once

#include "framework/Void_NoneHandler.h"

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class UILabel;
class UIScrollView;
class UISprite;
} // namespace engine

// The ranking ladder of the main menu: nine neighbouring places around the player's, a
// challenge button on every other row, and a four-hour lock after a challenge whose clock
// counts down by the wall clock, also across restarts (the time of the last challenge is
// stored).
class RankingUI : public engine::Component {
public:
    static constexpr int kRows = 9;

    // One row of the ladder.
    struct RankingInfo {
        engine::Ref<engine::GameObject> row;
        engine::Ref<engine::UISprite> gridBackGroundSprite;
        engine::Ref<engine::UISprite> avatarSprite;
        engine::Ref<engine::UILabel> gemValueLabel;
        engine::Ref<engine::UILabel> nameLabel;
        engine::Ref<engine::UISprite> numSprite_1;
        engine::Ref<engine::UISprite> numSprite_2;
        engine::Ref<engine::UISprite> buttonBackGroundSprite;
        int ranking = 0;
    };

    // What the countdown decides for one moment.
    struct Countdown {
        enum class Kind { ClockWentBack, Unlocked, Running } kind = Kind::Running;
        std::string label; // "0H:MM:SS" while running
    };

    void declareFields(engine::SceneFields& f) override;
    void awake() override;
    void update() override;

    void RankingUIShow(bool isShow);
    // The row's challenge: locks the ladder and starts a ranking bout against that place.
    void ChanllengeButtonMethod(int ranking);
    void UpdateButtonState();
    void SetClockShow();

    // Places shown for a player at place P, top row first.
    static std::array<int, kRows> CalculateCurRankingArray(int playerRanking);
    // The lock's state at `now` for a challenge stored as year, day of year, hour, minute,
    // second, with `hours` between two challenges.
    static Countdown CountDown(const std::array<int, 5>& last, const engine::LocalDateTime& now, int hours);
    // Day of the year, 1 on 1 January.
    static int DayOfYear(const engine::LocalDateTime& t);

    const std::array<int, kRows>& curRanking() const { return curRanking_; }
    const std::array<RankingInfo, kRows>& rankingInfos() const { return rankingInfos_; }

    int chanllengeTime = 4;
    Void_NoneHandler E_RankingClose;

private:
    // Finds the clock, the scroll view and the rows (at creation, or at the first showing
    // when the panel starts switched off).
    void Initiate();
    void InitiateRows();
    void InitiateUI(RankingInfo& info);
    void StoreChallengeTime(const engine::LocalDateTime& now);

    engine::Ref<engine::GameObject> ClockObj;
    engine::Ref<engine::UILabel> countDownLabel;
    engine::Ref<engine::UIScrollView> rankingScrollView;
    std::array<int, kRows> curRanking_{};
    std::array<RankingInfo, kRows> rankingInfos_{};
    bool initiated_ = false;
};
