#pragma once

#include "fencing/FencerScoreModel.h"
#include "framework/MVC_Model.h"
#include "framework/Void_IntHandler.h"

// The guided first bout's score model, registered as "NewbieGuide". While the first guide
// flag is set the fencers count their touches here instead of in the fight's model; setting
// a score stores it and raises the matching event with the new value.
class NewbieGuideModel : public MVC_Model, public FencerScoreModel {
public:
    void InitiateName() override;

    int PlayerScore() const override { return playerScore; }
    void PlayerScore(int value) override;
    int EnemyScore() const override { return enemyScore; }
    void EnemyScore(int value) override;

    Void_IntHandler playerGetScore;
    Void_IntHandler enemyGetScore;
    int playerScore = 0;
    int enemyScore = 0;
};
