// The championship in the real fight scene, headless: three rounds in one scene with the
// bracket between them, the round banners, the stars from the opponents' touches, the
// final's gold and the next city, and the revive bought with diamonds.
#include "bout/BoutRecorder.h"
#include "bout/FightController.h"
#include "bout/FightModel.h"
#include "bout/FightView.h"
#include "bout/GameFinishUI.h"
#include "bout/Judgment.h"
#include "career/ChampionshipUI.h"
#include "data/CSVManager.h"
#include "data/PlayerPrefsManager.h"
#include "economy/ShopManager.h"
#include "engine/core/RunReport.h"
#include "engine/core/World.h"
#include "engine/input/Key.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISpace.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "fencing/EnemyController.h"
#include "fencing/PlayerController.h"
#include "framework/BackListener.h"
#include "framework/GameData.h"
#include "framework/LevelState.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/MyTimer.h"
#include "tests/harness/ReturningPlayerTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The tests take a null result from looking this path up to mean that the bracket is closed.
constexpr const char* kBracket = "UI Root/Championship_Panel";
constexpr const char* kBracketTap = "UI Root/Championship_Panel/Background";

// Drives the real scene. Enter boots it and fetches the pointers, StartRound goes from the bracket
// to fencing, and PlayRound goes from there to the recorded result. A test that restarts the
// harness has to call Enter again before it uses the pointers.
class Championship : public ReturningPlayerTest<> {
protected:
    // A player who has rated the game sees the revive offer after a lost round.
    Championship() : ReturningPlayerTest({.rated = true}) {}

    // The mode, city and level are written before the boot, so the scene finds them when it
    // starts. The lookups follow after one step. ASSERT macros return without a value, so the
    // helpers that use them have to be void.
    void Enter(int city = 2) {
        GameData::gameMode = GameMode::ChampionShip;
        GameData::CurCityID = city;
        GameData::Level = 6;
        ASSERT_TRUE(BootInto("FightingScene"));
        h.step();
        timer = h.component<MyTimer>("Main Camera");
        judgment = h.component<Judgment>("Main Camera");
        player = h.component<PlayerController>("Player");
        enemy = h.component<EnemyController>("Enemy");
        model = MVC_MainController::Instance().GetModel<FightModel>(MVCName::FightUI);
        view = MVC_MainController::Instance().GetView<FightView>(MVCName::FightUI);
        fight = MVC_MainController::Instance().GetController<FightController>(MVCName::FightUI);
        ASSERT_TRUE(timer && judgment && player && enemy && model && view && fight);
        ASSERT_NE(fight->championshipUI, nullptr);
        bracket = fight->championshipUI;
    }
    bool BracketUp() const { return h.find(kBracket) != nullptr; }
    // The bracket is up: tapped away, the round's banner plays and fencing starts.
    void StartRound(int round) {
        // The limits passed to stepUntil count steps; a condition that does not come true within
        // them fails the assertion instead of hanging the test.
        ASSERT_TRUE(h.stepUntil([this] { return BracketUp(); }, 600)) << "no bracket before round " << round;
        h.stepSeconds(0.5f);
        ASSERT_TRUE(h.click(kBracketTap));
        EXPECT_FALSE(BracketUp());
        // Rounds 1 and 2 share a banner whose number sprite is checked below, for example
        // "round_2" for round 2. The final has a banner of its own and no number check.
        const std::string banner = round == 3 ? "UI Root/FinalRound_Sprite" : "UI Root/Round_Sprite";
        ASSERT_TRUE(h.stepUntil([&] { return h.find(banner) != nullptr; }, 120)) << "round " << round;
        if (round < 3) {
            EXPECT_EQ(h.component<engine::UISprite>("UI Root/Round_Sprite/Num_Sprite")->spriteName(),
                      "round_" + std::to_string(round));
        }
        // The timer leaving its pause is the sign that fencing has begun. The banner must be gone
        // by then, and the model must hold the new round number.
        ASSERT_TRUE(h.stepUntil([this] { return !timer->isPause; }, 600)) << "round " << round;
        EXPECT_EQ(h.find(banner), nullptr) << "the banner closes before fencing";
        EXPECT_EQ(model->curRound(), round);
        // With both fencers' components switched off, the score is left to Touch and the totals a
        // test expects stay exact.
        player->setEnabled(false);
        enemy->setEnabled(false);
    }
    // Scores a touch without any fencing: it raises the model's score by one and sets the scorer's
    // canReset, as the referee would otherwise have to wait for a real hit.
    void Touch(bool byPlayer) {
        if (byPlayer) {
            model->PlayerScore(model->PlayerScore() + 1);
            player->canReset = true;
        } else {
            model->EnemyScore(model->EnemyScore() + 1);
            enemy->canReset = true;
        }
        // Asked after the score has changed, so that the deciding touch is included.
        // SetHasJumpBack is called by hand because the fencers are switched off.
        if (judgment->IsGameDone()) judgment->SetHasJumpBack();
    }
    // Plays a round to its end: the opponent's touches first, each reset waited out.
    void PlayRound(int enemyTouches, bool playerWins) {
        // A round is won at three touches, so enemyTouches has to stay below 3 when the player
        // wins. PlayRound(2, true) gives {2, 3} and ends 3 to 2 for the player; PlayRound(2,
        // false) gives {2, 0} and leaves the deciding touch to the loop further down.
        const int touches[2] = {enemyTouches, playerWins ? 3 : 0};
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < touches[side]; ++i) {
                Touch(side == 1);
                h.step();
                // The touch that ends the round is followed by no new fencing, so waiting for the
                // pause to end would run into the limit.
                if (judgment->isGameFinish) break;
                ASSERT_TRUE(h.stepUntil([this] { return !timer->isPause; }, 600));
                // Repeated after each reset, in case resuming the fight has switched the fencers
                // on again.
                player->setEnabled(false);
                enemy->setEnabled(false);
            }
        // Fills the opponent's score up to 3 for a lost round. After enemyTouches of 2 this is one
        // more touch; after 0 it is three in a row with no step between them.
        if (!playerWins)
            for (int i = enemyTouches; i < 3; ++i)
                Touch(false);
        // Returning only once the bout is recorded lets the tests read the result screen and the
        // run report straight away.
        ASSERT_TRUE(h.stepUntil([this] { return Recorded(); }, 900));
    }
    // A missing recorder counts as not recorded, so this can be polled at any time after the scene
    // is up.
    bool Recorded() const {
        auto* recorder = h.component<BoutRecorder>("Main Camera");
        return recorder && recorder->recorded;
    }
    // Read from the view on each call and not kept in a field, since a championship goes through
    // several results.
    GameFinishUI* Result() const { return view->gameFinishUI; }
    // Builds the path from where the result object sits now, so the tests name just the part below
    // it.
    std::string ResultPath(const std::string& part) const {
        return engine::UISpace::pathOf(Result()->gameObject()) + "/" + part;
    }
    // Reads the state of each box back from its border sprite, so the tests check what is drawn.
    // Two sprite names stand for win and lose, and any other name counts as current. The auto
    // parameter lets one function take the boxes of different rounds.
    std::vector<ChampionshipUI::gridState> States(const auto& grids) const {
        std::vector<ChampionshipUI::gridState> states;
        for (const auto& g : grids) {
            const std::string& s = g.borderSprite.get()->spriteName();
            states.push_back(s == "promotion_3"   ? ChampionshipUI::gridState::win
                             : s == "promotion_4" ? ChampionshipUI::gridState::lose
                                                  : ChampionshipUI::gridState::current);
        }
        return states;
    }
    static std::string Name(const ChampionshipUI::championshipGrid& g) { return g.nameLabel.get()->text(); }
    std::string EnemyName() const { return view->enemyNameLabel->text(); }
    static int FinalGold(int city) {
        // Index 5 is the sixth entry, matching the level 6 that Enter sets. The amount comes from
        // the city table, so the tests follow a change of the data; the cast drops any fraction.
        return static_cast<int>(CSVManager::Instance().CSV_CityDic.Find(city)->RegularGoldWin[5]);
    }

    // These stay null until Enter has run. The plain pointers do not own the objects they point
    // to.
    MyTimer* timer = nullptr;
    Judgment* judgment = nullptr;
    PlayerController* player = nullptr;
    EnemyController* enemy = nullptr;
    std::shared_ptr<FightModel> model;
    FightView* view = nullptr;
    FightController* fight = nullptr;
    ChampionshipUI* bracket = nullptr;
};

using State = ChampionshipUI::gridState;

// Round 1, 2 and the final with 1 + 2 + 1 opponents' touches: 2 stars, the gold of the
// final only, the next city opened, one report entry per round.
TEST_F(Championship, ThreeWonRoundsInOneSceneEndOnTheFinalsWinWithStarsGoldAndTheNextCity) {
    Enter(2);
    // Taken before any round is played, so each later comparison shows the sum of what the rounds
    // have paid.
    const int goldBefore = PlayerPrefsManager::Gold();
    ASSERT_TRUE(h.stepUntil([this] { return BracketUp(); }, 600));
    EXPECT_EQ(fight->upperTween->value(), 0.f) << "the HUD waits for the bracket to close";
    EXPECT_EQ(Name(bracket->round_1[0]), "You");
    // Box 0 is the player, so the seven opponents are shifted by one: box 1 shows
    // championShipNames[0] and box 7 shows championShipNames[6].
    for (std::size_t k = 1; k < 8; ++k)
        EXPECT_EQ(Name(bracket->round_1[k]), fight->championShipNames[k - 1]);
    EXPECT_EQ(States(bracket->round_1)[0], State::current);
    // The first opponent is the neighbour in box 1, and the name on the fight's HUD has to agree
    // with the bracket.
    EXPECT_EQ(EnemyName(), fight->championShipNames[0]);

    StartRound(1);
    EXPECT_EQ(fight->upperTween->value(), 1.f);
    PlayRound(1, true);
    ASSERT_TRUE(h.find(ResultPath("ChampionShip_Sprite/Next_Button")));
    EXPECT_EQ(Result()->smallRoundLabel->text(), "Round: 1 / 3");
    EXPECT_EQ(PlayerPrefsManager::Gold(), goldBefore) << "round 1 pays nothing";

    ASSERT_TRUE(h.click(ResultPath("ChampionShip_Sprite/Next_Button")));
    // The scores are back at zero as soon as the button is clicked, before the next bracket is up.
    // Touches left over would otherwise count in round 2.
    EXPECT_EQ(model->PlayerScore(), 0);
    EXPECT_EQ(model->EnemyScore(), 0);
    EXPECT_EQ(view->PlayerScoreLabel->text(), "0");
    ASSERT_TRUE(h.stepUntil([this] { return BracketUp(); }, 600));
    // The second-round field: the player, one of positions 3-4, one of 5-6, and 7.
    const auto first = States(bracket->round_1);
    EXPECT_EQ(first[0], State::win);
    EXPECT_EQ(first[6], State::win);
    // Comparing two bools for inequality means exactly one of the pair went through; both or
    // neither would fail.
    EXPECT_NE(first[2] == State::win, first[3] == State::win);
    EXPECT_NE(first[4] == State::win, first[5] == State::win);
    EXPECT_EQ(first[1], State::lose);
    EXPECT_EQ(first[7], State::lose);
    EXPECT_EQ(Name(bracket->round_2[0]), "You");
    // Position 7 counts from one with the player as 1, so it is box 6 of the first round and index
    // 5 of the opponents' names.
    EXPECT_EQ(Name(bracket->round_2[3]), fight->championShipNames[5]);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(Name(bracket->round_2[k + 1]), fight->championShipSecondNames[k]);
    EXPECT_EQ(EnemyName(), fight->championShipSecondNames[0]);

    StartRound(2);
    PlayRound(2, true);
    EXPECT_EQ(Result()->smallRoundLabel->text(), "Round: 2 / 3");
    EXPECT_EQ(PlayerPrefsManager::Gold(), goldBefore) << "round 2 pays nothing";
    // The back key acts as the Next button.
    h.tapKey(engine::kBackKey);
    ASSERT_TRUE(h.stepUntil([this] { return BracketUp(); }, 600));
    const auto second = States(bracket->round_2);
    EXPECT_EQ(second[0], State::win);
    EXPECT_EQ(second[1], State::lose);
    // The player's own pair is settled by the fight, while the winner of the other pair is drawn,
    // so here it is checked just that one of them won.
    EXPECT_NE(second[2] == State::win, second[3] == State::win);
    EXPECT_EQ(Name(bracket->round_3[1]), fight->championShipThirdNames);
    EXPECT_EQ(EnemyName(), fight->championShipThirdNames);

    StartRound(3);
    PlayRound(1, true);
    // Winning the final moves the counter past the last round, from 3 to 4.
    EXPECT_EQ(model->curRound(), 4);
    // The touches of the three rounds add up, 1 + 2 + 1 = 4, and a total of 4 is worth 2 stars.
    EXPECT_EQ(GameData::EnemyChampionScoreSum, 4);
    EXPECT_EQ(Result()->result_Sprite->spriteName(), "you-win");
    EXPECT_EQ(Result()->starCount, 2);
    // The stars are awarded over time, so the buttons and the saved values are read after the
    // award is done and another second has passed.
    ASSERT_TRUE(h.stepUntil([this] { return Result()->StarAwardDone(); }, 600));
    h.stepSeconds(1.f);
    EXPECT_FALSE(Result()->RetryButtonObj->activeInHierarchy()) << "the final's win offers home only";
    EXPECT_TRUE(Result()->HomeButtonObj->activeInHierarchy());
    // Compared with the amount from before round 1, so this also shows that the final's gold was
    // paid once.
    EXPECT_EQ(PlayerPrefsManager::Gold(), goldBefore + FinalGold(2));
    EXPECT_EQ(PlayerPrefsManager::GetLevelStarCountState(2, 6), 2);
    // The win in city 2 opens level 1 of city 3, in the state that still has its opening animation
    // to show.
    EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(3, 1), static_cast<int>(LevelState::AnimationShow));
    EXPECT_TRUE(PlayerPrefsManager::willSale_2_Show());

    const auto& bouts = engine::RunReport::sections()["bouts"];
    ASSERT_EQ(bouts.size(), 3u);
    // Expected values by round, index 0 being round 1. The gold appears in the final's entry
    // alone.
    const int gold[3] = {0, 0, FinalGold(2)};
    const int enemyScore[3] = {1, 2, 1};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(bouts[r]["round"], r + 1);
        EXPECT_EQ(bouts[r]["revived"], false);
        EXPECT_EQ(bouts[r]["won"], true);
        EXPECT_EQ(bouts[r]["gold"], gold[r]);
        EXPECT_EQ(bouts[r]["enemy_score"], enemyScore[r]);
    }
    EXPECT_EQ(bouts[2]["stars"], 2);
}

TEST(ChampionshipStars, FollowTheOpponentsTotalTouches) {
    // The cases lie on both sides of each limit: up to 3 touches give 3 stars, 4 and 5 give 2, and
    // from 6 on it is 1. The 9 checks that the count does not fall below one star.
    const std::pair<int, int> cases[] = {{0, 3}, {3, 3}, {4, 2}, {5, 2}, {6, 1}, {9, 1}};
    for (auto [touches, stars] : cases)
        EXPECT_EQ(FightController::ChampionStarCount(touches), stars) << touches << " touches";
}

// A lost round with 10 diamonds: the revive replays it from its bracket, the lost attempt's
// touches do not count; a loss after it offers no second revive and ends the championship.
TEST_F(Championship, TheReviveReplaysTheLostRoundOnceAndALostFinalAfterItEndsTheChampionship) {
    Enter(2);
    // The revive costs 10, so 12 leaves 2. That is too few for another revive and makes the price
    // visible in the checks below.
    PlayerPrefsManager::Diamond(12);
    StartRound(1);
    PlayRound(0, true);
    ASSERT_TRUE(h.click(ResultPath("ChampionShip_Sprite/Next_Button")));
    StartRound(2);
    // Opponent and field are noted before the loss, so that the replayed round can be compared
    // with them.
    const std::string opponent = EnemyName();
    const auto field = States(bracket->round_1);
    PlayRound(2, false);
    ASSERT_TRUE(h.find(ResultPath("Revive/Revive_Button"))) << "a lost round offers the revive";
    EXPECT_FALSE(h.find(ResultPath("NormalGameFinish_Sprite"))) << "only the offer is shown";

    ASSERT_TRUE(h.click(ResultPath("Revive/Revive_Button")));
    EXPECT_EQ(PlayerPrefsManager::Diamond(), 2);
    // The revive is counted and the result screen hidden at the click itself, before the bracket
    // for the replay comes up.
    EXPECT_EQ(view->RevieTimes(), 1);
    EXPECT_TRUE(view->IsReviveSecond());
    EXPECT_FALSE(Result()->gameObject().activeSelf());
    StartRound(2);
    EXPECT_EQ(EnemyName(), opponent) << "the same opponent again";
    EXPECT_EQ(States(bracket->round_1), field) << "the same field";
    PlayRound(1, true);
    // Round 1 gave 0 touches and the replayed round 2 gave 1. A total that still held the lost
    // attempt would be higher.
    EXPECT_EQ(GameData::EnemyChampionScoreSum, 1) << "the lost attempt's two touches do not count";
    ASSERT_TRUE(h.find(ResultPath("ChampionShip_Sprite/Next_Button")));
    EXPECT_FALSE(h.find(ResultPath("Revive"))) << "the revive offer left with its result screen";

    ASSERT_TRUE(h.click(ResultPath("ChampionShip_Sprite/Next_Button")));
    StartRound(3);
    // Taken just before the final, so that the check after it covers the lost final alone.
    const int goldBefore = PlayerPrefsManager::Gold();
    PlayRound(0, false);
    EXPECT_FALSE(h.find(ResultPath("Revive"))) << "one revive per championship";
    EXPECT_EQ(Result()->result_Sprite->spriteName(), "you-lose");
    EXPECT_FALSE(Result()->RetryButtonObj->activeSelf());
    EXPECT_TRUE(Result()->HomeButtonObj->activeSelf());
    EXPECT_EQ(PlayerPrefsManager::Gold(), goldBefore);
    EXPECT_EQ(PlayerPrefsManager::Diamond(), 2);
    // The lost final leaves the next city's first level locked and saves no stars for this one.
    EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(3, 1), static_cast<int>(LevelState::Lock));
    EXPECT_EQ(PlayerPrefsManager::GetLevelStarCountState(2, 6), 0);

    const auto& bouts = engine::RunReport::sections()["bouts"];
    ASSERT_EQ(bouts.size(), 4u);
    // Four entries for three rounds, because round 2 was fenced twice. The revived flag belongs to
    // the replayed attempt and does not carry over to the final.
    const int rounds[4] = {1, 2, 2, 3};
    const bool revived[4] = {false, false, true, false};
    const bool won[4] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bouts[i]["round"], rounds[i]) << i;
        EXPECT_EQ(bouts[i]["revived"], revived[i]) << i;
        EXPECT_EQ(bouts[i]["won"], won[i]) << i;
    }
}

TEST_F(Championship, WithTooFewDiamondsTheReviveOpensTheDiamondShopAndNothingElseChanges) {
    Enter(2);
    // One diamond short of the price of 10, the closest count that must still be refused.
    PlayerPrefsManager::Diamond(9);
    StartRound(1);
    PlayRound(0, false);
    ASSERT_TRUE(h.click(ResultPath("Revive/Revive_Button")));
    EXPECT_EQ(PlayerPrefsManager::Diamond(), 9);
    EXPECT_EQ(view->RevieTimes(), 0);
    EXPECT_FALSE(view->IsRevieFirst());
    ASSERT_NE(view->shop, nullptr);
    EXPECT_TRUE(view->shop->SkipShopBackGround->activeInHierarchy()) << "the shop offers diamonds";
    EXPECT_FALSE(view->shop->isGold);
    EXPECT_TRUE(h.find(ResultPath("Revive/Revive_Button"))) << "the offer stays behind the shop";
    // Two seconds pass so that a bracket or a round started with a delay would show up in the
    // checks after it.
    h.stepSeconds(2.f);
    EXPECT_FALSE(BracketUp());
    EXPECT_EQ(model->curRound(), 1);

    // Declined, the question goes and comes back with the next try; "Yes" opens the
    // diamond page, and the back key then closes the page, not a question that is gone.
    const std::string shop = engine::UISpace::pathOf(view->shop->gameObject()) + "/Shop_Panel/";
    // Looks at the whole chain of parents, so the question counts as hidden also when the shop
    // above it is switched off.
    const auto questionShown = [this] { return view->shop->SkipShopBackGround->activeInHierarchy(); };
    ASSERT_TRUE(h.click(shop + "Skip_Sprite/No_Button"));
    EXPECT_FALSE(questionShown());
    ASSERT_TRUE(h.click(ResultPath("Revive/Revive_Button")));
    EXPECT_TRUE(questionShown()) << "a declined question opens again";
    ASSERT_TRUE(h.click(shop + "Skip_Sprite/Yes_Button"));
    EXPECT_TRUE(view->shop->IsShopShowing());
    EXPECT_TRUE(h.find(shop + "BackGround_Parent/Diamond_Parent/Diamond_1_Button"));
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_FALSE(view->shop->IsShopShowing());
    EXPECT_TRUE(view->shop->gameObject().activeSelf()) << "closed as its close button does, not declined";
    EXPECT_TRUE(h.find(ResultPath("Revive/Revive_Button"))) << "the back key closed the shop page only";
    ASSERT_TRUE(h.click(ResultPath("Revive/Revive_Button")));
    EXPECT_TRUE(questionShown()) << "the shop closed by the back key asks again";
    EXPECT_EQ(PlayerPrefsManager::Diamond(), 9);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// The bracket on its own: the back key closes it as a tap does, one handler off the stack;
// closed before a start method was registered it only hides.
TEST_F(Championship, TheBracketClosesByTapOrBackKeyAndStartsTheRegisteredRound) {
    Enter(2);
    ASSERT_TRUE(h.stepUntil([this] { return BracketUp(); }, 600));
    int starts = 0;
    bracket->RegiSterGameStartMethod([&] { ++starts; });
    // Counted while the bracket is up, so its own back handler is included and closing it has to
    // leave one fewer.
    const std::size_t depth = BackListener::backStack.size();
    h.tapKey(engine::kBackKey);
    h.step();
    EXPECT_FALSE(BracketUp());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(BackListener::backStack.size(), depth - 1);

    // Showing the bracket again puts a handler back on the stack. If the tap left it there, a
    // later back key would reach a bracket that is already closed.
    bracket->ChampionShipShow();
    ASSERT_TRUE(h.click(kBracketTap));
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(BackListener::backStack.size(), depth - 1) << "the tap takes its own handler off";

    // With the start methods cleared, closing must neither fail nor raise the count, which stays
    // at 2.
    bracket->GameStart.Clear();
    bracket->ChampionShipShow();
    bracket->ChampionShipClose(nullptr);
    EXPECT_FALSE(BracketUp());
    EXPECT_EQ(starts, 2);

    // The second-round field of the boxes for a given draw.
    bracket->SetSecondRoundInfo(3, 5, 7);
    EXPECT_EQ(States(bracket->round_1),
              (std::vector<State>{State::win, State::lose, State::win, State::lose, State::win, State::lose,
                                  State::win, State::lose}));
    const auto& names = fight->championShipNames;
    EXPECT_EQ(Name(bracket->round_2[1]), names[1]);
    EXPECT_EQ(Name(bracket->round_2[2]), names[3]);
    EXPECT_EQ(Name(bracket->round_2[3]), names[5]);
    // The connecting line follows the result as well: box 2 went through and box 1 did not, so
    // their line sprites differ.
    EXPECT_EQ(bracket->round_1[2].lineSprites.front().get()->spriteName(), "line_3");
    EXPECT_EQ(bracket->round_1[1].lineSprites.front().get()->spriteName(), "line_1");
    // Position 4 of the second round is box 3. It was filled from first-round position 7, so the
    // finalist's name is names[5].
    bracket->SetThirdRoundInfo(4);
    EXPECT_EQ(Name(bracket->round_3[1]), names[5]);
    EXPECT_EQ(States(bracket->round_2),
              (std::vector<State>{State::win, State::lose, State::lose, State::win}));
}

// Over many draws the second round holds position 7 and one of 3-4 and of 5-6, and the
// final opponent comes from second-round positions 3-4.
TEST_F(Championship, TheDrawsOfRoundsTwoAndThreeComeFromTheirPairs) {
    Enter(2);
    // Each name carries its position, so names[1] is "p3". All are different, so comparing names
    // tells for certain which position was drawn.
    fight->championShipNames = {"p2", "p3", "p4", "p5", "p6", "p7", "p8"};
    std::set<std::string> secondOpponents;
    std::set<std::string> finalists;
    // If both positions are equally likely, the chance that one of them is missing after 24 draws
    // is 2 × 0.5^24, about one in 8.4 million, so the checks on both sets do not fail by chance.
    for (int draw = 0; draw < 24; ++draw) {
        fight->StartChampion(2);
        h.step(2);
        const auto& names = fight->championShipNames;
        const auto& second = fight->championShipSecondNames;
        EXPECT_TRUE(second[0] == names[1] || second[0] == names[2]);
        EXPECT_TRUE(second[1] == names[3] || second[1] == names[4]);
        EXPECT_EQ(second[2], names[5]);
        secondOpponents.insert(second[0] == names[1] ? "3" : "4");
        fight->StartChampion(3);
        h.step(2);
        // The player meets second[0] in round 2, so the finalist comes from the other pair,
        // second[1] and second[2], which are positions 3 and 4.
        EXPECT_TRUE(fight->championShipThirdNames == second[1] || fight->championShipThirdNames == second[2]);
        finalists.insert(fight->championShipThirdNames == second[1] ? "3" : "4");
    }
    EXPECT_EQ(secondOpponents.size(), 2u) << "both positions 3 and 4 are drawn";
    EXPECT_EQ(finalists.size(), 2u);
}

// The final's win opens the next city's first level, up to the last city.
// The final's result by the keyboard: Tab shows the focus on a button of the result and
// Return does what that button says, on the won final (home only) and on a lost final of a
// player who has not rated the game (the plain loss panel: retry, home and power-up).
TEST_F(Championship, TabAndReturnOnTheFinalsResultDoWhatTheFocusedButtonSays) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won final" : "lost final");
        // The second case needs a new start, as the first one ends in another scene. Enter then
        // fetches the pointers afresh.
        if (!won) h.restart();
        Enter(2);
        // The fixture sets the player up as rated, so this has to be changed after Enter. For a
        // rated player the lost final would show the revive offer instead of the plain loss panel.
        if (!won) PlayerPrefsManager::hasRate(false);
        for (int round = 1; round <= 3; ++round) {
            StartRound(round);
            // Rounds 1 and 2 are won in both cases, because a loss there would not lead to the
            // final; the flag decides round 3 alone.
            PlayRound(0, round < 3 || won);
            if (round < 3) {
                ASSERT_TRUE(h.click(ResultPath("ChampionShip_Sprite/Next_Button")));
            }
        }
        ASSERT_TRUE(h.stepUntil([this] { return Result()->StarAwardDone(); }, 600));
        auto& navigator = engine::UISystem::current()->navigator();
        h.tapKey(engine::Key::Tab);
        h.step(2);
        ASSERT_TRUE(navigator.visible());
        ASSERT_NE(navigator.focused(), nullptr);
        const std::string focused = navigator.focused()->name();
        if (won) {
            EXPECT_EQ(focused, "Home_Button") << "the won final offers home only";
        }
        // The lost final may put the focus on any of its buttons, so the expected scene is chosen
        // from the focused name. A name other than the two listed is taken as home.
        const std::string target = focused == "Retry_Button"      ? "FightingScene"
                                   : focused == "Powerful_Button" ? "EquipmentScene"
                                                                  : "GameMenuScene";
        // Noted before Return is pressed. The wait below asks for two more entries and not one, so
        // the scene passed through first is not mistaken for the destination.
        const std::size_t entered = h.engine().scenes().scenesEntered().size();
        h.tapKey(engine::Key::Return);
        ASSERT_TRUE(
            h.stepUntil([&] { return h.engine().scenes().scenesEntered().size() > entered + 1; }, 900))
            << focused;
        EXPECT_EQ(h.engine().scenes().scenesEntered().back(), target) << focused;
    }
}

TEST_F(Championship, AWonFinalOpensTheNextCityExceptInTheLastCity) {
    // City 8 still has a city after it and city 9 is the last, so the pair covers both sides of
    // that limit.
    for (int city : {8, 9}) {
        SCOPED_TRACE(city);
        if (city == 9) h.restart();
        Enter(city);
        ASSERT_TRUE(h.stepUntil([this] { return BracketUp(); }, 600));
        // Cleared first, so that a true value afterwards can come only from the win.
        PlayerPrefsManager::willSale_2_Show(false);
        // Jumps straight to the final and calls Win directly, since the rounds before it do not
        // matter for what the win opens.
        model->curRound(3);
        fight->Win();
        EXPECT_EQ(model->curRound(), 4);
        if (city == 8) {
            EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(9, 1),
                      static_cast<int>(LevelState::AnimationShow));
            EXPECT_TRUE(PlayerPrefsManager::willSale_2_Show());
        } else {
            EXPECT_FALSE(PlayerPrefsManager::willSale_2_Show());
        }
        // No touch was scored against the player, so the total is 0 and the stars are 3. They are
        // saved in the last city too, where nothing further opens.
        EXPECT_EQ(PlayerPrefsManager::GetLevelStarCountState(city, 6), 3);
    }
}

} // namespace
