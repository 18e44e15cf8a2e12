#pragma once

// What a fencer needs of a bout's score model: the two touch counts (setting one raises
// the model's update event) and the championship round. The fight's model ("FightUI")
// and the tutorial's model ("NewbieGuide") provide it; a fencer finds them in the
// screen registry by those names.
class FencerScoreModel {
public:
    virtual ~FencerScoreModel() = default;
    virtual int PlayerScore() const = 0;
    virtual void PlayerScore(int value) = 0;
    virtual int EnemyScore() const = 0;
    virtual void EnemyScore(int value) = 0;
    virtual int curRound() const { return 1; }
};
