#pragma once

#include "fencing/FencerScoreModel.h"

// The development duel's score model: touches of the current three-touch bout (a new bout
// starts after either side reaches three) and the totals of the whole duel.
class DuelModel : public FencerScoreModel {
public:
    static constexpr int kBoutTouches = 3;

    int PlayerScore() const override { return playerScore_; }
    void PlayerScore(int value) override {
        totalPlayer_ += value - playerScore_;
        playerScore_ = value;
    }
    int EnemyScore() const override { return enemyScore_; }
    void EnemyScore(int value) override {
        totalEnemy_ += value - enemyScore_;
        enemyScore_ = value;
    }
    int TotalPlayer() const { return totalPlayer_; }
    int TotalEnemy() const { return totalEnemy_; }
    bool BoutOver() const { return playerScore_ >= kBoutTouches || enemyScore_ >= kBoutTouches; }
    void NewBout() {
        playerScore_ = 0;
        enemyScore_ = 0;
    }

private:
    int playerScore_ = 0;
    int enemyScore_ = 0;
    int totalPlayer_ = 0;
    int totalEnemy_ = 0;
};
