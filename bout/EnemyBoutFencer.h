#pragma once

#include "bout/BoutFencer.h"
#include "engine/core/Object.h"

class EnemyController;

// The opponent's fencer component as the referee drives it. Reads as a fencer that does
// nothing once the component is destroyed.
class EnemyBoutFencer : public BoutFencer {
public:
    explicit EnemyBoutFencer(EnemyController* enemy);

    void SetFencerEnabled(bool enabled) override;
    bool canReset() const override;
    void canReset(bool value) override;
    void canPressButton(bool) override {}
    void preventAttackMore(bool value) override;
    void prepareJumpBack(bool value) override;
    void SetKinematic(bool kinematic) override;
    bool IsIdleOrStill() const override;
    void ChangeGameFinishAnimation(bool isWin) override;
    bool IsGameFinishAnimationDone() const override;
    void ResetCharactor() override;

    EnemyController* Controller() const { return enemy_.get(); }

private:
    engine::Ref<EnemyController> enemy_;
};
