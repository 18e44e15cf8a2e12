#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "fencing/FencerReferee.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class DuelModel;
class EnemyController;
class PlayerController;

// The development duel (scene "DuelScene"): the two fencers on a piste with the fight
// camera, the player's side driven by AutoplayBot, the opponent by its AI chosen as for
// GameData's city and level. Touches are counted in a DuelModel and DuelStats; the duel
// never ends by itself and always plays as after the tutorial. After each touch the
// fencers go back to their start marks and the next exchange starts.
//
// The player's skill set can be chosen by the scene instead of the store: "playerSkillSets"
// lists sets of three state names (attack, skill and block controls), used in turn, one
// per three-touch bout, the first from the start. Without it the stored choice is used.
//
// On the main camera object, next to Camera and CameraController. Scene data:
// "playerBornPoint", "enemyBornPoint" (object names), "autoplay" (default true),
// "playerSkillSets" ([[attack, skill, block], ...]).
class DuelSceneController : public engine::Component, public FencerReferee {
public:
    static constexpr float kResetDelay = 1.0f; // the jump back settles, then the marks
    static constexpr float kReadyDelay = 1.6f; // from the marks to the next exchange

    PlayerController* Player() const;
    EnemyController* Enemy() const;
    DuelModel* Model() const { return model_.get(); }

    // The duel never ends by itself.
    bool IsGameDone() override { return false; }
    void SetHasJumpBack() override {}

    using SkillSet = std::array<std::string, 3>;
    // The scene's skill sets (those naming unknown states are dropped at start-up) and the
    // one in use (-1: the stored choice).
    const std::vector<SkillSet>& PlayerSkillSets() const { return skillSets_; }
    int SkillSetIndex() const { return skillSetIndex_; }
    // Gives the player's controls the scene's set `index` (modulo the number of sets).
    void UseSkillSet(std::size_t index);

    // Releases both fencers (the end of a ready sequence).
    void GameStart();

    void declareFields(engine::SceneFields& f) override;
    void configure(const engine::SceneData& data) override;
    void awake() override;
    void start() override;
    void update() override;

private:
    engine::Routine ResetRoutine();
    engine::Routine ReadyRoutine();
    void BindControls();
    std::string playerBornPoint_ = "PlayerBornPoint";
    std::string enemyBornPoint_ = "EnemyBornPoint";
    bool autoplay_ = true;
    engine::Ref<PlayerController> player_;
    engine::Ref<EnemyController> enemy_;
    std::shared_ptr<DuelModel> model_;
    bool resetting_ = false;
    std::vector<SkillSet> skillSets_;
    int skillSetIndex_ = -1;
};
