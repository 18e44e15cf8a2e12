/*
 * Builds and refreshes a window of nine places around the player's and runs the timed lock between
 * two challenges. Initiate finds the widgets once, InitiateUI fills a row from PlayerPrefsManager,
 * and RankingUIShow redraws the rows at each showing. A challenge clears the canChallengeRanking
 * flag and stores its time; from then on update compares that time with the clock until CountDown
 * reports the lock over. The flag decides whether the clock shows and the buttons work, so
 * SetClockShow and UpdateButtonState must run after it changes while the panel stays up.
 */
#include "career/RankingUI.h"

#include "data/PlayerPrefsManager.h"
#include "framework/BackListener.h"
#include "framework/GameData.h"
#include "framework/GameMode.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"

#include "engine/core/Calendar.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneFields.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"

#include <cstdio>

namespace {
// Pads to two digits: 7 gives "07". CountDown passes minutes and seconds already brought into 0 to
// 59.
std::string twoDigits(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}
} // namespace

void RankingUI::declareFields(engine::SceneFields& f) {
    f.add("chanllengeTime", chanllengeTime, 4);
}

std::array<int, RankingUI::kRows> RankingUI::CalculateCurRankingArray(int p) {
    // The player sits in the sixth row wherever the window can slide: place 50 gives 45 to 53.
    // Near the ends it stops, so places up to 6 give 1 to 9 and places from 96 on give 91 to 99,
    // which keeps the shown places within two digits.
    int first = p >= 96 ? 91 : p < 7 ? 1 : p - 5;
    std::array<int, kRows> out{};
    for (int i = 0; i < kRows; ++i)
        out[static_cast<std::size_t>(i)] = first + i;
    return out;
}

int RankingUI::DayOfYear(const engine::LocalDateTime& t) {
    return engine::Calendar::dayOfYear(t);
}

RankingUI::Countdown RankingUI::CountDown(const std::array<int, 5>& last, const engine::LocalDateTime& now,
                                          int hours) {
    const int Y = last[0], D = last[1], H = last[2], S = last[4];
    int M = last[3];
    int dayNumber = DayOfYear(now);
    // Once the year has turned, the old year's length is added so the days keep counting: stored
    // on day 365 at hour 23, read on day 1 of the next year at hour 1, gives (366 - 365) * 24 + 1
    // - 23 = 2 hours.
    if (now.year != Y) dayNumber += Y % 4 == 0 ? 366 : 365;
    int elapsed = (dayNumber - D) * 24 + now.hour - H;
    Countdown out;
    if (elapsed < 0) {
        out.kind = Countdown::Kind::ClockWentBack;
        return out;
    }
    // Seconds and minutes are subtracted with a borrow, as on paper. Challenge at 10:30:20, now
    // 12:45:50, four hours to wait: elapsed is 2, seconds -30 become 30 and M drops to 29, minutes
    // -16 become 44, and left is 4 - 1 - 2 = 1, so the label reads 01:44:30.
    int s = S - now.second;
    if (s < 0) {
        s += 60;
        --M;
    }
    int m = M - now.minute;
    int left = hours - elapsed;
    if (m < 0) {
        m += 60;
        left = hours - 1 - elapsed;
    }
    // At exactly the full wait the label is still 00:00:00; one second later the borrows push left
    // to -1 and the lock opens.
    if (left < 0) {
        out.kind = Countdown::Kind::Unlocked;
        return out;
    }
    out.label = "0" + std::to_string(left) + ":" + twoDigits(m) + ":" + twoDigits(s);
    return out;
}

void RankingUI::awake() {
    Initiate();
}

void RankingUI::Initiate() {
    // Both awake and RankingUIShow come here; a second pass would add the click handlers again.
    if (initiated_) return;
    initiated_ = true;
    engine::GameObject& self = gameObject();
    ClockObj.reset(self.findChild("TitleBackGround_Sprite/Clock_Sprite"));
    if (engine::GameObject* label = self.findChild("TitleBackGround_Sprite/Clock_Sprite/Time_Label"))
        countDownLabel.reset(label->getComponent<engine::UILabel>());
    if (engine::GameObject* sv = self.findChild("Ranking_ScrollView"))
        rankingScrollView.reset(sv->getComponent<engine::UIScrollView>());
    InitiateRows();
    if (engine::GameObject* back = self.findChild("TitleBackGround_Sprite/Back_Button"))
        engine::UIEventListener::get(*back).onClick.push_back([this](engine::GameObject&) {
            BackListener::RemoveTopMethod();
            RankingUIShow(false);
        });
}

void RankingUI::InitiateRows() {
    curRanking_ = CalculateCurRankingArray(PlayerPrefsManager::playerRanking());
    for (int k = 0; k < kRows; ++k) {
        RankingInfo& info = rankingInfos_[static_cast<std::size_t>(k)];
        info.ranking = curRanking_[static_cast<std::size_t>(k)];
        engine::GameObject* row =
            gameObject().findChild("Ranking_ScrollView/Ranking_Collider/Info_Sprite_" + std::to_string(k));
        if (!row) continue;
        info.row.reset(row);
        auto sprite = [&](const char* path) -> engine::UISprite* {
            engine::GameObject* g = row->findChild(path);
            return g ? g->getComponent<engine::UISprite>() : nullptr;
        };
        auto label = [&](const char* path) -> engine::UILabel* {
            engine::GameObject* g = row->findChild(path);
            return g ? g->getComponent<engine::UILabel>() : nullptr;
        };
        info.gridBackGroundSprite.reset(row->getComponent<engine::UISprite>());
        info.avatarSprite.reset(sprite("Avatar_Sprite"));
        info.gemValueLabel.reset(label("Gem_Sprite/Gem_Value"));
        info.nameLabel.reset(label("Name_Label"));
        info.numSprite_1.reset(sprite("RankingNum_1"));
        info.numSprite_2.reset(sprite("RankingNum_2"));
        info.buttonBackGroundSprite.reset(sprite("Chanllenge_Button"));
        if (engine::GameObject* button = row->findChild("Chanllenge_Button")) {
            int place = info.ranking;
            engine::UIEventListener::get(*button).onClick.push_back(
                [this, place](engine::GameObject&) { ChanllengeButtonMethod(place); });
        }
        InitiateUI(info);
    }
}

void RankingUI::InitiateUI(RankingInfo& info) {
    const int r = info.ranking;
    const int player = PlayerPrefsManager::playerRanking();
    if (auto* units = info.numSprite_1.get()) {
        units->setSpriteName("shuzi_" + std::to_string(r < 10 ? r : r % 10));
        units->makePixelPerfect();
    }
    if (auto* tens = info.numSprite_2.get()) {
        // Switched both ways, because a row can pass from place 9 to 10 or back when the window
        // moves. Place 47 shows shuzi_4 here and shuzi_7 in the units sprite.
        tens->gameObject().setActive(r >= 10);
        if (r >= 10) {
            tens->setSpriteName("shuzi_" + std::to_string((r % 100) / 10));
            tens->makePixelPerfect();
        }
    }
    const bool own = r == player;
    if (auto* bg = info.gridBackGroundSprite.get()) bg->setSpriteName(own ? "background_3" : "background_2");
    if (auto* name = info.nameLabel.get())
        name->setText(own ? PlayerPrefsManager::PlayerName() : PlayerPrefsManager::GetRankingName(r));
    if (auto* avatar = info.avatarSprite.get()) {
        avatar->setSpriteName(own ? PlayerPrefsManager::playerHeadIcon()
                                  : PlayerPrefsManager::GetRankingHeadIcon(r));
        avatar->makePixelPerfect();
    }
    if (auto* gems = info.gemValueLabel.get()) gems->setText(r < player ? "10" : "0");
    if (auto* button = info.buttonBackGroundSprite.get()) button->gameObject().setActive(!own);
}

void RankingUI::UpdateButtonState() {
    const bool can = PlayerPrefsManager::canChallengeRanking();
    for (RankingInfo& info : rankingInfos_) {
        engine::UISprite* button = info.buttonBackGroundSprite.get();
        if (!button) continue;
        button->setSpriteName(can ? "taskButton_1" : "taskButton_2");
        if (auto* c = button->gameObject().getComponent<engine::UIBoxCollider>()) c->setEnabled(can);
    }
}

void RankingUI::SetClockShow() {
    if (engine::GameObject* clock = ClockObj.get())
        clock->setActive(!PlayerPrefsManager::canChallengeRanking());
}

void RankingUI::RankingUIShow(bool isShow) {
    if (!isShow) {
        gameObject().setActive(false);
        E_RankingClose.Invoke();
        return;
    }
    Initiate();
    gameObject().setActive(true);
    // The player's place may have changed since the rows were built (a won challenge).
    if (CalculateCurRankingArray(PlayerPrefsManager::playerRanking()) != curRanking_) {
        curRanking_ = CalculateCurRankingArray(PlayerPrefsManager::playerRanking());
        for (int k = 0; k < kRows; ++k) {
            rankingInfos_[static_cast<std::size_t>(k)].ranking = curRanking_[static_cast<std::size_t>(k)];
            InitiateUI(rankingInfos_[static_cast<std::size_t>(k)]);
        }
    } else {
        // Same places, but the player may have moved among them: from 5 to 4 the window stays 1 to
        // 9, yet the own row, the gem values and the hidden button change.
        for (RankingInfo& info : rankingInfos_)
            InitiateUI(info);
    }
    SetClockShow();
    UpdateButtonState();
    if (auto* sv = rankingScrollView.get()) sv->resetPosition();
}

// The slots are year, day of the year, hour, minute and second; update reads them back and
// CountDown unpacks them by the same index.
void RankingUI::StoreChallengeTime(const engine::LocalDateTime& now) {
    PlayerPrefsManager::SetLastChanllengeTime(0, now.year);
    PlayerPrefsManager::SetLastChanllengeTime(1, DayOfYear(now));
    PlayerPrefsManager::SetLastChanllengeTime(2, now.hour);
    PlayerPrefsManager::SetLastChanllengeTime(3, now.minute);
    PlayerPrefsManager::SetLastChanllengeTime(4, now.second);
}

void RankingUI::ChanllengeButtonMethod(int ranking) {
    if (!PlayerPrefsManager::canChallengeRanking()) return; // a second press in the same frame
    // Lock and time are written before the scene changes, so the wait runs from this press and not
    // from the end of the bout.
    PlayerPrefsManager::canChallengeRanking(false);
    StoreChallengeTime(engine::Clock::now());
    GameData::gameMode = GameMode::Ranking;
    GameData::rankingLevel = ranking;
    SceneManager::Instance().LoadScene(SceneName::FightingScene);
}

void RankingUI::update() {
    if (PlayerPrefsManager::canChallengeRanking()) return;
    std::array<int, 5> last{};
    for (int i = 0; i < 5; ++i)
        last[static_cast<std::size_t>(i)] = PlayerPrefsManager::GetLastChanllengeTime(i);
    // Read once, so the countdown and a new stored time use the same moment.
    const engine::LocalDateTime now = engine::Clock::now();
    Countdown c = CountDown(last, now, chanllengeTime);
    switch (c.kind) {
    case Countdown::Kind::ClockWentBack:
        // The stored time lies in the future, so it is moved to now and the full wait starts
        // again.
        StoreChallengeTime(now);
        break;
    case Countdown::Kind::Unlocked:
        // Set first, since the two calls below read the flag.
        PlayerPrefsManager::canChallengeRanking(true);
        SetClockShow();
        UpdateButtonState();
        break;
    case Countdown::Kind::Running:
        if (auto* label = countDownLabel.get()) label->setText(c.label);
        break;
    }
}
