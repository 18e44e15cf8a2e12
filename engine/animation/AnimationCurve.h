#pragma once

#include "engine/animation/Keyframe.h"
#include "engine/animation/WrapMode.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

// A function of one variable given by keys joined with cubic Hermite segments. Outside
// its keys it continues by preWrapMode (before the first) and postWrapMode (after the
// last): clamped to the end value (Once, ClampForever, Default), repeated (Loop) or
// mirrored back and forth (PingPong). No keys: 0 everywhere; one key: its value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

    float evaluate(float t) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    // Inserts a key in time order (replacing one at the same time); returns its index.
    std::size_t addKey(const Keyframe& key);
    std::size_t addKey(float time, float value) { return addKey(Keyframe{time, value, 0.f, 0.f}); }
    std::size_t length() const { return keys_.size(); }

    // A straight line between two points, constant outside.
    static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve constant(float value);

    // {"keys": [{"time": t, "value": v, "inTangent": a, "outTangent": b}, ...],
    //  "preWrapMode": "clamp"|"loop"|"pingpong", "postWrapMode": ...}. Malformed parts are
    // logged with `where` and skipped.
    static AnimationCurve fromJson(const nlohmann::json& json, const std::string& where = "curve");

private:
    float evaluateInside(float t) const;

    std::vector<Keyframe> keys_;
};

} // namespace engine
