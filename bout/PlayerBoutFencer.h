#pragma once

#include "bout/BoutFencer.h"
#include "engine/core/Object.h"

class PlayerController;

// The player's fencer component as the referee drives it. Reads as a fencer that does
// nothing once the component is destroyed.
class PlayerBoutFencer : public BoutFencer {
public:
    explicit PlayerBoutFencer(PlayerController* player);

    void SetFencerEnabled(bool enabled) override;
    bool canReset() const override;
    void canReset(bool value) override;
    void canPressButton(bool value) override;
    void preventAttackMore(bool value) override;
    void prepareJumpBack(bool value) override;
    void SetKinematic(bool kinematic) override;
    bool IsIdleOrStill() const override;
    void ChangeGameFinishAnimation(bool isWin) override;
    bool IsGameFinishAnimationDone() const override;
    void ResetCharactor() override;

    PlayerController* Controller() const { return player_.get(); }

private:
    engine::Ref<PlayerController> player_;
};
