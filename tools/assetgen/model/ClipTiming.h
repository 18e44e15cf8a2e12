// Clip lengths and the phases in which a clip carries the fencer along the piste.
// Shared by the curves (which move the fencer) and the clips (whose feet must match).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

class ClipTiming {
public:
    struct Travel {
        std::string curve; // curve name
        float clipLength;  // seconds
        float from, to;    // normalized time span of the travel
        float metres;      // distance covered, positive along the state's direction
    };

    static constexpr float kAttackSmall = 1.2f;
    static constexpr float kAttackBig = 1.5f;
    static constexpr float kBeAttacked = 0.9f;
    static constexpr float kRetreat = 0.8f;
    static constexpr float kBlockReactive = 0.9f;
    static constexpr float kAttackTwice = 1.6f;
    static constexpr float kAttackTwiceSlow = 2.0f;
    static constexpr float kBrokenAttack = 1.4f;
    // The evasion lasts until the attacks it answers can score (a lunge's point is live from
    // 0.42 s), so their blades are spent on it before its counter (from 0.31 of the clip) lands.
    static constexpr float kEvadeReactive = 1.8f;

    static const std::vector<Travel>& travels();
};

} // namespace assetgen
