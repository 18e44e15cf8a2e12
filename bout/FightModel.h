#pragma once

#include "fencing/FencerScoreModel.h"
#include "framework/MVC_Model.h"
#include "framework/Void_Int_IntHandler.h"

// The fight scene's model, registered as "FightUI": the two touch counts of the current
// bout (or championship round) and the championship round. Setting a score stores it and
// then raises E_ScoreUpdate with both scores, the player's first.
class FightModel : public MVC_Model, public FencerScoreModel {
public:
    void InitiateName() override;

    int PlayerScore() const override { return playerScore; }
    void PlayerScore(int value) override;
    int EnemyScore() const override { return enemyScore; }
    void EnemyScore(int value) override;
    // Championship round: 1, 2, 3; 4 once the final has been won.
    int curRound() const override { return curRound_; }
    void curRound(int value) { curRound_ = value; }

    // The reward of a won bout (not a championship round): pays it into the store and
    // returns it as gold (see FightModel.cpp).
    void Win(int& gold);

    int enemyScore = 0;
    int playerScore = 0;
    Void_Int_IntHandler E_ScoreUpdate;

private:
    int curRound_ = 1;
};
