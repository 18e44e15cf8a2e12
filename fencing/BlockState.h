#pragma once

#include "engine/core/Object.h"
#include "fencing/BaseState.h"

#include <string>

namespace engine {
class Collider;
}

// "Block": for its whole duration every touch on the fencer is parried.
class BlockState : public BaseState {
public:
    BlockState(FencerAnimator* animation, engine::Collider* defenceTrigger);

    float normalizeTime = 0.75f;
    engine::Ref<engine::Collider> denfenceTrigger;

    void ExcuteState() override;
    void EnterState() override;
    void ExitState() override;
    void InitiateStateName() override;

private:
    const std::string clip_;
};
