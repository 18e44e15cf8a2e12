// Key poses at normalized times, interpolated channel by channel with monotone cubic
// Hermite splines: motion flows through the keys without overshoot, and a channel that
// holds the same value over several keys (a planted foot) stays exactly still.
#pragma once

#include <vector>

#include "Pose.h"

namespace assetgen {

class PoseTrack {
public:
    PoseTrack& key(float time, const Pose& pose);
    Pose sample(float time) const;
    bool empty() const { return keys_.empty(); }
    float firstTime() const { return keys_.front().time; }
    float lastTime() const { return keys_.back().time; }

private:
    struct Key {
        float time;
        std::vector<float> values;
    };
    static std::vector<float> flatten(const Pose& p);
    static Pose unflatten(const std::vector<float>& v);
    std::vector<Key> keys_;
};

} // namespace assetgen
