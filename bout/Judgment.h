#pragma once

#include "bout/Rule.h"
#include "engine/core/Component.h"
#include "fencing/FencerReferee.h"
#include "framework/GameMode.h"

#include <memory>

class BoutFencer;
class BoutFlow;
class MyTimer;

// The referee of the fight scene, on the main camera next to the bout clock. On its first
// frame it picks the rule of the bout mode; every frame it lets the rule reset the fencers
// and asks whether the bout is over. Then it freezes the fencers, records the result
// (stars, unlocks, guidance, news), plays the end-of-bout animations and hands over to
// the fight controller.
class Judgment : public engine::Component, public FencerReferee {
public:
    Judgment();
    ~Judgment() override;

    void start() override;
    void update() override;

    // Creates the rule of the mode; a value outside the five modes leaves none.
    void SetRule(GameMode mode);
    // Releases the fencers and the clock at the end of every ready sequence.
    void GameStart();
    // Before every championship round: the rule's round data and the referee's flags.
    void NextMatchReset();
    engine::Routine DelayFinish(float time);
    void GameFinishMethod();
    void GuideControll();
    void SetNewsParams();
    engine::Routine GameFinishAnimationShow(bool isWin);

    // Asked by the fencers after the jump back that follows a touch.
    bool IsGameDone() override;
    void SetHasJumpBack() override { hasJumpBack = true; }
    bool FencingStarted() const override { return fencingStarted; }

    MyTimer* myTimer = nullptr;
    std::unique_ptr<Rule> curRule;
    bool isWin = false;
    bool isGameFinish = false;
    bool hasJumpBack = false;
    // Set by the first GameStart of the bout.
    bool fencingStarted = false;
    std::shared_ptr<BoutFencer> playerController;
    std::shared_ptr<BoutFencer> enemyController;

private:
    // The "FightUI" controller, or nullptr (logged).
    static BoutFlow* Flow();
};
