#include "data/PlayerInfo.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "fencing/AutoplayBot.h"
#include "fencing/CameraController.h"
#include "fencing/ClothManager.h"
#include "fencing/DuelModel.h"
#include "fencing/DuelSceneController.h"
#include "fencing/DuelStats.h"
#include "fencing/EnemyController.h"
#include "fencing/FencingComponents.h"
#include "fencing/PlayerController.h"
#include "fencing/ScoreDetector.h"
#include "framework/FSM_Name.h"
#include "framework/GameData.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The fencer components are known to scene files whether or not the harness registers them.
const bool kRegistered = (registerFencingComponents(), true);

// ------------------------------------------------------------------- camera

struct CameraScene {
    CameraController* cam = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* player = nullptr;
    engine::Transform* enemy = nullptr;
};

CameraScene BuildCameraScene(ScenarioHarness& h) {
    CameraScene s;
    h.loadScene("CameraTest", [&s] {
        engine::World& w = *engine::World::current();
        engine::GameObject* p = w.createObject("P");
        engine::GameObject* e = w.createObject("E");
        p->transform().setPosition(glm::vec3(-2.f, 0.f, 0.f));
        e->transform().setPosition(glm::vec3(2.f, 0.f, 0.f));
        engine::GameObject* c = w.createObject("Main Camera");
        c->setTag("MainCamera");
        c->transform().setPosition(glm::vec3(0.f, 1.9f, -4.4f));
        c->transform().setEulerAngles(glm::vec3(15.f, 0.f, 0.f));
        s.camera = c->addComponent<engine::Camera>();
        s.camera->setFieldOfView(45.f);
        s.cam = c->addComponent<CameraController>();
        s.player = &p->transform();
        s.enemy = &e->transform();
    });
    return s;
}

TEST(FightCamera, EntranceFliesInForOneSecondWithPatternsSuspended) {
    ScenarioHarness h;
    CameraScene s = BuildCameraScene(h);
    ASSERT_NE(s.cam, nullptr);
    EXPECT_FLOAT_EQ(s.cam->origin_View, 45.f);
    EXPECT_FLOAT_EQ(s.cam->position_Z, 4.4f);
    int finished = 0;
    s.cam->E_EntranceFinish.Add([&] { ++finished; });
    s.cam->InitiatePattern_0_Data(s.player);
    s.cam->SetCameraPattern(0, nullptr);
    s.cam->StartCameraEntranceAnimation();
    EXPECT_TRUE(s.cam->isCameraAnimaNow);
    EXPECT_EQ(s.cam->CameraPosition(), glm::vec3(0.f, 4.f, -5.3f));
    h.stepSeconds(0.5f);
    EXPECT_EQ(finished, 0);
    const glm::vec3 mid = s.cam->CameraPosition();
    EXPECT_LT(mid.y, 4.f);
    EXPECT_GT(mid.y, 1.9f);
    ASSERT_TRUE(h.stepUntil([&] { return finished == 1; }, 60));
    EXPECT_FALSE(s.cam->isCameraAnimaNow);
    // Ends at (or a hair past: the last frame's ratio is not clamped) the normal position;
    // pattern 0 then follows the player.
    EXPECT_NEAR(glm::distance(s.cam->CameraPosition(), s.cam->originPosition), 0.f, 0.1f);
    h.stepSeconds(1.f);
    EXPECT_LT(s.cam->CameraPosition().x, -0.5f);
    EXPECT_EQ(finished, 1);
}

TEST(FightCamera, PatternZeroIgnoresATenthOffCentre) {
    ScenarioHarness h;
    CameraScene s = BuildCameraScene(h);
    s.player->setPosition(glm::vec3(0.1f, 0.f, 0.f));
    s.cam->InitiatePattern_0_Data(s.player);
    s.cam->SetCameraPattern(0, nullptr);
    h.step(30);
    EXPECT_FLOAT_EQ(s.cam->CameraPosition().x, 0.f);
}

TEST(FightCamera, PatternOneWidensForFencersApartAndCentresBetweenThem) {
    ScenarioHarness h;
    CameraScene s = BuildCameraScene(h);
    s.cam->InitiatePattern_1_Data(s.player, s.enemy);
    s.cam->SetCameraPattern(1, s.enemy);
    h.step(10);
    EXPECT_FLOAT_EQ(s.camera->fieldOfView(), 45.f); // 4 apart fit in the view
    s.player->setPosition(glm::vec3(-4.f, 0.f, 0.f));
    s.enemy->setPosition(glm::vec3(6.f, 0.f, 0.f));
    h.step(60);
    EXPECT_GT(s.camera->fieldOfView(), 50.f);
    EXPECT_GT(s.cam->CameraPosition().x, 0.3f); // moving towards the middle, x = 1
    // Closing in again narrows the view back towards the original.
    const float wide = s.camera->fieldOfView();
    s.player->setPosition(glm::vec3(-1.f, 0.f, 0.f));
    s.enemy->setPosition(glm::vec3(1.f, 0.f, 0.f));
    h.step(120);
    EXPECT_LT(s.camera->fieldOfView(), wide);
    EXPECT_LT(s.camera->fieldOfView(), 46.f);
    // Pattern 0 puts the field of view back.
    s.cam->SetCameraPattern(0, nullptr);
    EXPECT_FLOAT_EQ(s.camera->fieldOfView(), 45.f);
}

// ----------------------------------------------------------------- costumes

// A model with a weapon parent holding the named weapon models.
ClothManager* BuildClothModel(ScenarioHarness& h, bool isPlayer, std::vector<std::string> weapons) {
    ClothManager* cloth = nullptr;
    h.loadScene("ClothTest", [&cloth, isPlayer, weapons] {
        engine::World& w = *engine::World::current();
        w.beginBatch();
        engine::GameObject* model = w.createObject("Model");
        engine::GameObject* parent = w.createObject("Weapon_Parent", &model->transform());
        for (const std::string& n : weapons)
            w.createObject(n, &parent->transform());
        cloth = model->addComponent<ClothManager>();
        engine::ObjectBuilder::configure(
            *cloth, nlohmann::json{{"isPlayer", isPlayer}, {"weaponParent", "Weapon_Parent"}});
        w.endBatch();
    });
    h.step();
    return cloth;
}

// The names of the weapon models that show.
std::vector<std::string> ShownWeapons(const ClothManager& cloth) {
    std::vector<std::string> shown;
    for (const auto& ref : cloth.swordObj)
        if (ref && ref->activeSelf()) shown.push_back(ref->name());
    return shown;
}

TEST(Costumes, OnlyTheEquippedSuitsWeaponShows) {
    ScenarioHarness h;
    h.prefs().setInt("CurEquipSuit", 3);
    ClothManager* cloth = BuildClothModel(h, true, {"1", "2", "3", "4", "5", "11"});
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(ShownWeapons(*cloth), std::vector<std::string>{"3"});
    ASSERT_TRUE(cloth->clothMat && cloth->clothMat->mainTexture());
    EXPECT_NE(cloth->clothMat->mainTexture()->name().find("Cloth_3"), std::string::npos);
    ASSERT_TRUE(cloth->maskMat && cloth->maskMat->mainTexture());
    EXPECT_NE(cloth->maskMat->mainTexture()->name().find("Mask_3"), std::string::npos);
}

TEST(Costumes, TheOpponentHoldsWeaponElevenEvenAfterTheFiveSuits) {
    struct Case {
        std::vector<std::string> weapons;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{"1", "2", "3", "4", "5", "11"}, {"11"}}, // as the generated model has them
        {{"11", "1", "2"}, {"11"}},
        {{"1", "2", "3", "4", "5"}, {}}, // no weapon "11": none shows
    };
    for (const Case& c : cases) {
        ScenarioHarness h;
        ClothManager* cloth = BuildClothModel(h, false, c.weapons);
        ASSERT_NE(cloth, nullptr);
        EXPECT_EQ(cloth->swordObj.size(), c.weapons.size());
        EXPECT_EQ(ShownWeapons(*cloth), c.shown) << c.weapons.size() << " weapon models";
    }
}

// ------------------------------------------------------------- touch burst

// The burst of a touch sits where the line of the blade meets the body, not at the point of
// the body's bounds nearest to the guard.
TEST(TouchBurst, SitsWhereTheBladeLineMeetsTheBody) {
    ScenarioHarness h;
    ScoreDetector* detector = nullptr;
    engine::BoxCollider* body = nullptr;
    ASSERT_TRUE(h.loadScene("BurstTest", [&] {
        engine::World& w = *engine::World::current();
        engine::GameObject* blade = w.createObject("Bone001");
        // The blade points down its bone's -Y axis: here towards (2, -1, 0).
        const float turn = std::atan2(-1.f, 2.f) - std::atan2(-1.f, 0.f);
        blade->transform().setRotation(glm::angleAxis(turn, glm::vec3(0.f, 0.f, 1.f)));
        detector = blade->addComponent<ScoreDetector>();
        engine::GameObject* target = w.createObject("Player_Body");
        target->setTag("PlayerBody");
        target->setLayer(20);
        target->transform().setPosition(glm::vec3(2.f, -1.f, 0.f));
        body = target->addComponent<engine::BoxCollider>();
        body->setSize(glm::vec3(1.f));
    }));
    h.step();
    const glm::vec3 at = detector->CalculateScoreParticlePos(body);
    EXPECT_NEAR(at.x, 1.5f, 1e-3f);
    EXPECT_NEAR(at.y, -0.75f, 1e-3f) << "the bounds' nearest point would be at y -0.5";
    EXPECT_NEAR(at.z, 0.f, 1e-3f);
}

// --------------------------------------------------------------------- duel

// The skills the first run stores.
void PrepareStore(ScenarioHarness& h) {
    h.prefs().setString("Skill_1_Name", "AttackSmall");
    h.prefs().setString("Skill_2_Name", "AttackBig");
    h.prefs().setString("Skill_3_Name", "Block");
    h.prefs().setInt("CurEquipSuit", 1);
}

bool HasModel() {
    return std::filesystem::exists(ScenarioHarness::defaultResourcesRoot() / "Models" / "Fencer.gltf") &&
           std::filesystem::exists(ScenarioHarness::defaultResourcesRoot() / "Prefabs" /
                                   "AnimationCurve.json");
}

TEST(Duel, ARealLungeReachesTheRealBody) {
    if (!HasModel()) GTEST_SKIP() << "the generated fencer model is not built";
    ScenarioHarness h;
    PrepareStore(h);
    ASSERT_TRUE(h.loadScene("DuelScene"));
    auto* duel = h.component<DuelSceneController>("Main Camera");
    ASSERT_NE(duel, nullptr);
    PlayerController* player = duel->Player();
    EnemyController* enemy = duel->Enemy();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
    if (auto* bot = h.component<AutoplayBot>("Main Camera")) bot->setEnabled(false);
    ASSERT_TRUE(h.stepUntil([&] { return player->canPressButton; }, 600));
    // Stand 2.6 apart (origin to origin), the opponent passive.
    player->transform().setPosition(glm::vec3(-1.3f, 0.f, 0.f));
    enemy->transform().setPosition(glm::vec3(1.3f, 0.f, 0.f));
    enemy->enemyWait = true;
    h.step(10);
    player->Attack(nullptr, true);
    player->Attack(nullptr, false);
    ASSERT_EQ(player->curState->stateName, "AttackSmall");
    EXPECT_TRUE(h.stepUntil([&] { return duel->Model()->PlayerScore() == 1; }, 90));
    EXPECT_EQ(DuelStats::Current().player_touches, 1);
    EXPECT_FALSE(enemy->canGetScore); // no double touch
    // Both spring apart once the lunge is over, then the duel resets the marks.
    EXPECT_TRUE(h.stepUntil([&] { return enemy->curState->stateName == FSM_Name::BeAttacked; }, 120));
    EXPECT_TRUE(h.stepUntil([&] { return !player->canPressButton; }, 120)); // controls off after the point
    EXPECT_TRUE(h.stepUntil([&] { return player->canPressButton; }, 600));
    EXPECT_FLOAT_EQ(player->transform().position().x, player->bornPoint.x);
    EXPECT_EQ(DuelStats::Current().player_touches, 1);
}

// A lunge from 3 m (origin to origin) stops just short of the body; against a fencer who blocks it reaches
// the box in front of the chest and is parried.
TEST(Duel, ALungeThatStopsShortOfTheBodyIsParriedByTheDefenceBox) {
    if (!HasModel()) GTEST_SKIP() << "the generated fencer model is not built";
    const float half = 3.0f / 2.f;
    for (bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "the opponent blocks" : "the opponent stands");
        ScenarioHarness h;
        PrepareStore(h);
        ASSERT_TRUE(h.loadScene("DuelScene"));
        auto* duel = h.component<DuelSceneController>("Main Camera");
        ASSERT_NE(duel, nullptr);
        PlayerController* player = duel->Player();
        EnemyController* enemy = duel->Enemy();
        if (auto* bot = h.component<AutoplayBot>("Main Camera")) bot->setEnabled(false);
        ASSERT_TRUE(h.stepUntil([&] { return player->canPressButton; }, 600));
        player->transform().setPosition(glm::vec3(-half, 0.f, 0.f));
        enemy->transform().setPosition(glm::vec3(half, 0.f, 0.f));
        enemy->enemyWait = true;
        h.step(10);
        player->Attack(nullptr, true);
        player->Attack(nullptr, false);
        h.step();
        if (blocks) { // as the opponent's defence answers an attack
            enemy->curEnumState = CharactorState::Block;
            enemy->ChangeState(FSM_Name::Block);
        }
        h.stepSeconds(1.5f);
        EXPECT_EQ(duel->Model()->PlayerScore(), 0) << "the blade never reaches the body";
        EXPECT_EQ(DuelStats::Current().parries, blocks ? 1 : 0);
    }
}

TEST(Duel, TwoMinutesOfAutoplayAgainstTheAI) {
    if (!HasModel()) GTEST_SKIP() << "the generated fencer model is not built";
    ScenarioHarness h;
    PrepareStore(h);
    GameData::CurCityID = 2;
    GameData::Level = 3;
    ASSERT_TRUE(h.loadScene("DuelScene"));
    auto* duel = h.component<DuelSceneController>("Main Camera");
    ASSERT_NE(duel, nullptr);
    h.stepSeconds(120.f);
    EXPECT_EQ(duel->Enemy()->enemyID, 23);
    const DuelCounts& c = DuelStats::Current();
    RecordProperty("player_touches", c.player_touches);
    RecordProperty("enemy_touches", c.enemy_touches);
    RecordProperty("parries", c.parries);
    RecordProperty("ripostes", c.ripostes);
    RecordProperty("evasions", c.evasions);
    EXPECT_GT(c.player_touches + c.enemy_touches, 3);
    EXPECT_EQ(c.player_touches, duel->Model()->TotalPlayer());
    EXPECT_EQ(c.enemy_touches, duel->Model()->TotalEnemy());
    EXPECT_GE(c.parries, c.ripostes);
    // The fencers stay on the piste and never pass through each other.
    EXPECT_LT(duel->Player()->transform().position().x, duel->Enemy()->transform().position().x);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

} // namespace

namespace {

// A duel of city 4, level 3 (an opponent who lunges and whose defence is the plain
// "Block"), the scene's own skill sets for the player. The bot keeps its distance, so an
// evasion of the second set is counted when the player evades, whether or not the lunge
// it answers comes far enough to be spent on it.
TEST(Duel, TheScenesReactiveSetsBringRipostesAndEvasionsAgainstTheAI) {
    if (!HasModel()) GTEST_SKIP() << "the generated fencer model is not built";
    int evasions = 0; // times the player went into the evasion
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        ScenarioHarness::Options o;
        o.seed = seed;
        ScenarioHarness h(o);
        PrepareStore(h);
        GameData::CurCityID = 4;
        GameData::Level = 3;
        ASSERT_TRUE(h.loadScene("DuelScene"));
        auto* duel = h.component<DuelSceneController>("Main Camera");
        ASSERT_NE(duel, nullptr);
        ASSERT_EQ(duel->PlayerSkillSets().size(), 2u);
        EXPECT_EQ(duel->SkillSetIndex(), 0);
        EXPECT_EQ(duel->Player()->SkillName(3), "Block_Reactive");
        EXPECT_EQ(duel->Player()->SkillName(1), "AttackSmall");
        // Two minutes, watching for the player's evasion (the second set's block control).
        bool evading = false;
        for (int frame = 0; frame < 120 * 60; ++frame) {
            h.step();
            const bool now = duel->Player()->curState->stateName == FSM_Name::Evade_Reactive;
            if (now && !evading) ++evasions;
            evading = now;
        }
        const DuelCounts& c = DuelStats::Current();
        EXPECT_GT(c.player_touches, 0) << "seed " << seed;
        EXPECT_GT(c.enemy_touches, 0) << "seed " << seed;
        EXPECT_GT(c.ripostes, 0) << "seed " << seed;
        EXPECT_GE(c.parries, c.ripostes);
        // Bouts of three touches went by, each with the next set.
        EXPECT_GT(duel->Model()->TotalPlayer() + duel->Model()->TotalEnemy(), 3);
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
    EXPECT_GT(evasions, 0);
}

TEST(Duel, SkillSetsRotateByBoutAndUnknownStatesAreRefused) {
    if (!HasModel()) GTEST_SKIP() << "the generated fencer model is not built";
    ScenarioHarness h;
    PrepareStore(h);
    ASSERT_TRUE(h.loadScene("DuelScene"));
    auto* duel = h.component<DuelSceneController>("Main Camera");
    ASSERT_NE(duel, nullptr);
    PlayerController* player = duel->Player();
    duel->UseSkillSet(1);
    EXPECT_EQ(player->SkillName(3), "Evade_Reactive");
    duel->UseSkillSet(2); // wraps round
    EXPECT_EQ(player->SkillName(3), "Block_Reactive");
    // Without a scene set the stored choice counts.
    player->sceneSkills = {};
    EXPECT_EQ(player->SkillName(3), "Block");
    EXPECT_EQ(player->SkillName(2), "AttackBig");

    // A scene naming a state the fencer does not have keeps only its good sets.
    DuelSceneController probe;
    engine::ObjectBuilder::configure(
        probe, nlohmann::json{
                   {"playerSkillSets",
                    nlohmann::json::array({nlohmann::json::array({"AttackSmall", "AttackBig"}),
                                           nlohmann::json::array({"AttackSmall", "AttackBig", "Block"})})}});
    EXPECT_EQ(probe.PlayerSkillSets().size(), 1u);
}

TEST(DuelBot, AnswersLungesOnceAndOnlyAfterSeeingThem) {
    AutoplayBot bot;
    using O = AutoplayBot::Observation;
    struct Case {
        O seen;
        bool threat;
    };
    const Case cases[] = {
        {{0.0, 2.3f, true, 3.5f, 1}, true},   // lunging at the player
        {{0.0, 2.3f, true, 1.0f, 1}, false},  // an attack still preparing far off
        {{0.0, 1.2f, true, 0.0f, 1}, true},   // started within reach
        {{0.0, 1.2f, false, 4.0f, 1}, false}, // a fast step is not an attack
    };
    for (const Case& c : cases)
        EXPECT_EQ(bot.IsThreat(c.seen), c.threat) << c.seen.distance;
    const O lunge{0.0, 2.f, true, 4.f, 1};
    EXPECT_EQ(bot.Decide(lunge, true, 0.1f, 0.f), AutoplayBot::BlockAction);
    EXPECT_EQ(bot.Decide(lunge, true, 0.9f, 0.f), AutoplayBot::Back);  // steps out of its way instead
    EXPECT_EQ(bot.Decide(lunge, false, 0.1f, 0.f), AutoplayBot::None); // already answered
}

// The bot's step is held until it sees its attack range, however fast its footwork: from the
// start marks one press brings it in, a faster suit sooner, and it stops short of crowding.
TEST(DuelBot, HoldsItsStepUntilInRangeAndFasterFootworkGetsThereSooner) {
    if (!HasModel()) GTEST_SKIP() << "the generated fencer model is not built";
    double seconds[2] = {};
    // The Blue Suit first, so that the suit the player's speeds are left at is the first-run one.
    for (int i = 1; i >= 0; --i) {
        SCOPED_TRACE(i ? "the Blue Suit at level 8" : "the first-run suit");
        ScenarioHarness h;
        PrepareStore(h);
        if (i) {
            h.prefs().setInt("CurEquipSuit", 5);
            h.prefs().setInt("HaveSuit_5", 1);
            h.prefs().setInt("SuitLevel_5", 8);
        }
        PlayerInfo::Instance().UpdatePlayerProperty(); // as the equipment scene does on a change
        ASSERT_TRUE(h.loadScene("DuelScene"));
        auto* duel = h.component<DuelSceneController>("Main Camera");
        ASSERT_NE(duel, nullptr);
        PlayerController* player = duel->Player();
        EnemyController* enemy = duel->Enemy();
        auto* bot = h.component<AutoplayBot>("Main Camera");
        ASSERT_NE(bot, nullptr);
        bot->setEnabled(false);
        ASSERT_TRUE(h.stepUntil([&] { return player->canPressButton; }, 600));
        player->transform().setPosition(glm::vec3(-2.f, 0.f, 0.f));
        enemy->transform().setPosition(glm::vec3(2.f, 0.f, 0.f));
        enemy->enemyWait = true; // a passive opponent: only the bot's footwork moves
        h.step(30);
        bot->setEnabled(true);
        const int pressesBefore = bot->presses;
        auto distance = [&] { return enemy->transform().position().x - player->transform().position().x; };
        int frames = 0;
        ASSERT_TRUE(h.stepUntil(
            [&] {
                ++frames;
                return distance() <= bot->attackRange;
            },
            600));
        seconds[i] = frames / 60.0;
        EXPECT_EQ(bot->presses - pressesBefore, 1) << "one held step from the marks into range";
        // It lets go on seeing its range: the step carries it a little further, not into the
        // body, before its next decision.
        ASSERT_TRUE(h.stepUntil([&] { return bot->presses - pressesBefore >= 2; }, 180));
        EXPECT_GT(distance(), bot->tooClose);
        EXPECT_LE(distance(), bot->attackRange);
    }
    EXPECT_LT(seconds[1], seconds[0] * 0.85) << seconds[0] << " s, the Blue Suit " << seconds[1] << " s";
}

TEST(DuelBot, NeverWaitsInsideTheOpponentsReach) {
    AutoplayBot bot;
    bot.attackRange = 2.3f;
    bot.tooClose = 1.2f;
    bot.lungeChance = 0.6f;
    struct Case {
        float distance, u1, u2;
        AutoplayBot::Action action;
    };
    const Case cases[] = {
        {4.0f, 0.1f, 0.f, AutoplayBot::Forward},      // closes in
        {2.0f, 0.1f, 0.f, AutoplayBot::AttackAction}, // the step in ends in a lunge
        {2.0f, 0.5f, 0.9f, AutoplayBot::SkillAction},
        {2.0f, 0.7f, 0.f, AutoplayBot::Back}, // or steps back out of reach
        {1.0f, 0.1f, 0.f, AutoplayBot::Back}, // crowded: always backs off
        {1.0f, 0.99f, 0.f, AutoplayBot::Back},
    };
    for (const Case& c : cases) {
        const AutoplayBot::Observation seen{0.0, c.distance, false, 0.f, 1};
        EXPECT_EQ(bot.Decide(seen, false, c.u1, c.u2), c.action) << c.distance << " m, u1 " << c.u1;
    }
}

} // namespace

namespace {

// An opponent whose defence is the evasion answers the player's lunge: the lunge is spent on
// the evading body (an evasion, no touch), then the counter-thrust scores. The opponent is held
// still by a long pause and an attack range of 0, so only its defence acts; the fastest
// opponents' evasion (city 9) still outlasts the lunge.
struct EvadeCase {
    float apart; // origin to origin
    int city, level;
};

TEST(Duel, AnOpponentWhoseDefenceIsTheEvasionSpendsTheLungeThenCounters) {
    if (!HasModel()) GTEST_SKIP() << "the generated fencer model is not built";
    for (const EvadeCase c : {EvadeCase{2.2f, 1, 1}, EvadeCase{2.6f, 1, 1}, EvadeCase{2.2f, 9, 6}}) {
        SCOPED_TRACE(testing::Message() << c.apart << " m apart, city " << c.city << " level " << c.level);
        ScenarioHarness h;
        PrepareStore(h);
        GameData::CurCityID = c.city;
        GameData::Level = c.level;
        ASSERT_TRUE(h.loadScene("DuelScene"));
        auto* duel = h.component<DuelSceneController>("Main Camera");
        ASSERT_NE(duel, nullptr);
        PlayerController* player = duel->Player();
        EnemyController* enemy = duel->Enemy();
        if (auto* bot = h.component<AutoplayBot>("Main Camera")) bot->setEnabled(false);
        ASSERT_TRUE(h.stepUntil([&] { return player->canPressButton; }, 600));
        player->transform().setPosition(glm::vec3(-c.apart / 2.f, 0.f, 0.f));
        enemy->transform().setPosition(glm::vec3(c.apart / 2.f, 0.f, 0.f));
        auto holdStill = [enemy] {
            enemy->curBehavior.AttackRange = 0.f;
            enemy->idleRandomTime = 100.f;
            enemy->curIdleTime = 0.01f;
        };
        holdStill();
        h.step(10);
        holdStill();
        ASSERT_TRUE(h.stepUntil([&] { return enemy->IsNormalState(); }, 60));
        enemy->skillData.Skill_3 = "Evade_Reactive";
        enemy->skillData.SkillWeight_3 = 1.f;
        player->Attack(nullptr, true);
        player->Attack(nullptr, false);
        // It evades in the next physics step.
        EXPECT_TRUE(h.stepUntil([&] { return enemy->curState->stateName == FSM_Name::Evade_Reactive; }, 3));
        h.stepSeconds(1.5f);
        EXPECT_EQ(DuelStats::Current().evasions, 1);
        EXPECT_EQ(DuelStats::Current().player_touches, 0);
        EXPECT_EQ(DuelStats::Current().enemy_touches, 1);
    }
}

} // namespace
