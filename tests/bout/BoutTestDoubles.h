/*
 * Stands in for a fencer and for the fight controller, so that code working through their
 * interfaces can run without the real ones. The fencer turns what is done to it into plain public
 * fields and answers queries from fields a test can set beforehand. The flow adds one string per
 * call to a list, so a test can check the order of calls as well as their presence.
 */
#pragma once

#include "bout/BoutFencer.h"
#include "bout/BoutFlow.h"
#include "framework/MVCName.h"
#include "framework/MVC_Controller.h"
#include "framework/MVC_MainController.h"

#include <string>
#include <vector>

// A fencer that records what the referee did to it.
class FakeFencer : public BoutFencer {
public:
    void SetFencerEnabled(bool e) override { enabled = e; }
    bool canReset() const override { return reset; }
    void canReset(bool v) override { reset = v; }
    void canPressButton(bool v) override { pressButton = v; }
    void preventAttackMore(bool v) override { preventAttack = v; }
    void prepareJumpBack(bool v) override { jumpBack = v; }
    void SetKinematic(bool k) override { kinematic = k; }
    bool IsIdleOrStill() const override { return still; }
    void ChangeGameFinishAnimation(bool isWin) override { finishClip = isWin ? "Win" : "Lose"; }
    bool IsGameFinishAnimationDone() const override { return finishDone; }
    void ResetCharactor() override { ++resets; }

    bool enabled = false;
    bool reset = false;
    bool pressButton = false;
    bool preventAttack = false;
    // Starts true, unlike the flags above it, so that a prepareJumpBack(false) leaves a visible
    // change.
    bool jumpBack = true;
    bool kinematic = false;
    bool still = true;
    bool finishDone = false;
    std::string finishClip;
    int resets = 0;
};

// The fight controller as the rules and the referee see it; records the calls in order.
class FakeFlow : public MVC_Controller, public BoutFlow {
public:
    void InitiateName() override { _name = MVCName::FightUI; }
    void UseMVC() override { MVC_MainController::Instance().RegisterController<FakeFlow>(&gameObject()); }

    void UITweenShow(bool isShow, float) override { calls.push_back(isShow ? "UIShow" : "UIHide"); }
    void Win() override { calls.push_back("Win"); }
    void Lose() override { calls.push_back("Lose"); }
    void ResetState() override { calls.push_back("ResetState"); }
    void BlackBoardColorTween(Callback callBack, Callback midCall) override {
        // One callback of the two is enough for the longer name. Neither is run here, so work
        // passed in them does not happen.
        calls.push_back(callBack || midCall ? "FlickerWithCallbacks" : "Flicker");
    }

    std::vector<std::string> calls;
};
