#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "fencing/FencerReferee.h"

#include <memory>
#include <string>

class DuelModel;
class EnemyController;
class PlayerController;

// The development duel (scene "DuelScene"): the two fencers on a piste with the fight
// camera, the player's side driven by DuelAutoplay, the opponent by its AI chosen as for
// GameData's city and level. Touches are counted in a DuelModel and DuelStats; the duel
// never ends by itself and always plays as after the tutorial. After each touch the
// fencers go back to their start marks and the next exchange starts.
//
// On the main camera object, next to Camera and CameraController. Scene data:
// "playerBornPoint", "enemyBornPoint" (object names), "autoplay" (default true).
class DuelSceneController : public engine::Component, public FencerReferee {
public:
    static constexpr float kResetDelay = 1.0f;  // the jump back settles, then the marks
    static constexpr float kReadyDelay = 1.6f;  // from the marks to the next exchange

    PlayerController* Player() const;
    EnemyController* Enemy() const;
    DuelModel* Model() const { return model_.get(); }

    // The duel never ends by itself.
    bool IsGameDone() override { return false; }
    void SetHasJumpBack() override {}

    // Releases both fencers (the end of a ready sequence).
    void GameStart();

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
};
