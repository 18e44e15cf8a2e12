// Test-side reader of the speed curves in Prefabs/AnimationCurve.json: cubic Hermite keys
// with clamp, loop or ping-pong outside them, the way the fencer states sample them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class SpeedCurve {
public:
    struct Key {
        double time, value, inTangent, outTangent;
    };
    explicit SpeedCurve(const nlohmann::json& curve);

    double evaluate(double t) const;
    const std::vector<Key>& keys() const { return keys_; }
    const std::string& preWrap() const { return pre_; }
    const std::string& postWrap() const { return post_; }

private:
    double inside(double t) const;
    double wrap(double t, const std::string& mode) const;
    std::vector<Key> keys_;
    std::string pre_, post_;
};
