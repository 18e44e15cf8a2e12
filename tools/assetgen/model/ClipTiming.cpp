#include "ClipTiming.h"

namespace assetgen {

const std::vector<ClipTiming::Travel>& ClipTiming::travels() {
    // Every entry is one bell of the named curve; entries of one curve are in time order.
    static const std::vector<Travel> list = {
        {"AttackSmall", kAttackSmall, 0.02f, 0.22f, 0.55f},      // hop into the lunge
        {"AttackBig", kAttackBig, 0.02f, 0.26f, 0.45f},          // advance
        {"AttackBig", kAttackBig, 0.28f, 0.42f, 0.40f},          // hop into the lunge
        {"BeAttacked", kBeAttacked, 0.14f, 0.53f, 0.70f},        // spring back (state moves backward)
        {"Retreat", kRetreat, 0.09f, 0.49f, 0.85f},              // spring back (state moves backward)
        {"Block_Reactive", kBlockReactive, 0.06f, 0.28f, 0.30f}, // hop into the riposte
        {"AttackTwice", kAttackTwice, 0.30f, 0.46f, 0.45f},      // rear foot comes up between the actions
        {"BrokenAttack", kBrokenAttack, 0.18f, 0.34f, 0.45f},    // step after the feint
        {"AttackTwiceSlow", kAttackTwiceSlow, 0.31f, 0.48f, 0.45f},
        {"Evade_Reactive", kEvadeReactive, 0.0f, 0.20f, -0.35f}, // hop back off the line
        {"Evade_Reactive", kEvadeReactive, 0.22f, 0.30f, 0.20f}, // counter-thrust
    };
    return list;
}

} // namespace assetgen
