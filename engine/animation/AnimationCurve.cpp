/*
 * Evaluates a keyed curve, and builds one from a key list, two points, a constant or JSON. For a
 * time outside the keys, evaluate first folds it into their range by the wrap mode of that side;
 * evaluateInside then finds the segment around it and blends the two keys with their tangents.
 * Both rely on keys_ being in time order, which the constructor sets up and addKey keeps. The
 * builders all go through the constructor, so their keys may come in unsorted.
 */
#include "engine/animation/AnimationCurve.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// t folded into [start, end] by the wrap mode (Loop / PingPong); clamped otherwise.
float wrapTime(float t, float start, float end, WrapMode mode) {
    const float span = end - start;
    // Written as a negation so that a NaN span returns here too; a zero span would make fmod give
    // NaN.
    if (!(span > 0.f)) return start;
    switch (mode) {
    case WrapMode::Loop: {
        // fmod keeps the sign of its first argument, so a time before start needs one span added:
        // with keys from 1 to 3, t = 0.5 gives -0.5, then 1.5, and so 2.5.
        float r = std::fmod(t - start, span);
        if (r < 0.f) r += span;
        return start + r;
    }
    case WrapMode::PingPong: {
        // One period is two spans, there and back: with keys from 1 to 3, t = 4 gives r = 3,
        // mirrored to 1, and so 2.
        float r = std::fmod(t - start, 2.f * span);
        if (r < 0.f) r += 2.f * span;
        return start + (r <= span ? r : 2.f * span - r);
    }
    default:
        return std::clamp(t, start, end);
    }
}
} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The sort is stable because order matters among keys at one time: evaluation starts the
    // following segment from the last of them, which makes a jump.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

std::size_t AnimationCurve::addKey(const Keyframe& key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys_.insert(it, key);
    }
    return static_cast<std::size_t>(it - keys_.begin());
}

float AnimationCurve::evaluate(float t) const {
    if (keys_.empty()) return 0.f;
    // NaN fails both range tests below and would otherwise come out as the last key's value.
    if (keys_.size() == 1 || std::isnan(t)) return keys_.front().value;
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    // Both tests are strict, so a looping curve still gives its last key's value exactly at end
    // instead of wrapping to start.
    if (t < start)
        t = wrapTime(t, start, end, preWrapMode);
    else if (t > end)
        t = wrapTime(t, start, end, postWrapMode);
    return evaluateInside(t);
}

float AnimationCurve::evaluateInside(float t) const {
    // The segment [k0, k1] with k0.time <= t < k1.time (the last key closes the range).
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float x, const Keyframe& k) { return x < k.time; });
    if (it == keys_.begin()) return keys_.front().value;
    if (it == keys_.end()) return keys_.back().value;
    const Keyframe& k0 = *(it - 1);
    const Keyframe& k1 = *it;
    const float dt = k1.time - k0.time;
    if (!(dt > 0.f)) return k1.value;
    // An infinite tangent on either side makes the segment a step that holds k0's value. This has
    // to precede the blend, where zero times infinity would give NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes over time while s runs from 0 to 1, hence the factor dt. Keys (0, 0) and
    // (2, 10) with slope 5 at t = 0.5 have s = 0.25 and give 0 + 1.40625 + 1.5625 - 0.46875 = 2.5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    if (t1 == t0) return constant(v1);
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, 0.f, slope}, Keyframe{t1, v1, slope, 0.f}});
}

AnimationCurve AnimationCurve::constant(float value) {
    return AnimationCurve({Keyframe{0.f, value, 0.f, 0.f}});
}

AnimationCurve AnimationCurve::fromJson(const nlohmann::json& json, const std::string& where) {
    AnimationCurve curve;
    if (!json.is_object()) {
        Log::error(where + ": a curve must be a JSON object with \"keys\"");
        return curve;
    }
    // A missing field gives the default and leaves ok alone; ok is only ever cleared, so one bad
    // field rejects the whole key.
    auto number = [](const nlohmann::json& k, const char* field, float def, bool& ok) {
        auto it = k.find(field);
        if (it == k.end()) return def;
        if (it->is_number()) return it->get<float>();
        // Stepped keys are written with infinite tangents.
        if (it->is_string()) {
            std::string s = it->get<std::string>();
            if (s == "inf" || s == "Infinity") return INFINITY;
            if (s == "-inf" || s == "-Infinity") return -INFINITY;
        }
        ok = false;
        return def;
    };
    std::vector<Keyframe> keys;
    if (auto it = json.find("keys"); it != json.end()) {
        if (!it->is_array()) {
            Log::error(where + ": \"keys\" must be a list");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const auto& k = (*it)[i];
                bool ok = k.is_object() && k.contains("time") && k.contains("value");
                Keyframe key;
                if (ok) {
                    key.time = number(k, "time", 0.f, ok);
                    key.value = number(k, "value", 0.f, ok);
                    key.inTangent = number(k, "inTangent", 0.f, ok);
                    key.outTangent = number(k, "outTangent", 0.f, ok);
                }
                // Tangents are left out of the finite test because infinite ones mark steps.
                if (!ok || !std::isfinite(key.time) || !std::isfinite(key.value)) {
                    Log::error(where + ": key " + std::to_string(i) +
                               " needs numeric \"time\" and \"value\" (and numeric tangents); skipped");
                    continue;
                }
                keys.push_back(key);
            }
        }
    }
    curve = AnimationCurve(std::move(keys));
    for (const char* field : {"preWrapMode", "postWrapMode"}) {
        auto it = json.find(field);
        if (it == json.end()) continue;
        WrapMode mode = WrapMode::ClampForever;
        if (!it->is_string() || !wrapModeFromName(it->get<std::string>(), mode)) {
            Log::error(where + ": \"" + field +
                       "\" must be \"clamp\", \"loop\" or \"pingpong\"; using clamp");
            mode = WrapMode::ClampForever;
        }
        (std::string(field) == "preWrapMode" ? curve.preWrapMode : curve.postWrapMode) = mode;
    }
    return curve;
}

} // namespace engine
