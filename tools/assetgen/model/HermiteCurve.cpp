/*
 * Builds, evaluates, integrates and exports a curve of cubic Hermite segments. bell() and zeroAt()
 * append through addKey, which merges keys at the same time. evaluate() folds a time outside the
 * keys back into their range, then evaluateInside() interpolates. Keys must be in ascending time
 * order, since the segment lookup is a binary search.
 */
#include "HermiteCurve.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Only the last key is compared, which suffices while keys arrive in time order.
void HermiteCurve::addKey(const CurveKey& key) {
    if (!keys.empty() && std::fabs(keys.back().time - key.time) < 1e-6f) {
        keys.back() = key; // touching bells share their zero key
        return;
    }
    keys.push_back(key);
}

HermiteCurve& HermiteCurve::bell(float t0, float t1, float peak) {
    addKey({t0, 0, 0, 0});
    addKey({0.5f * (t0 + t1), peak, 0, 0});
    addKey({t1, 0, 0, 0});
    return *this;
}

HermiteCurve& HermiteCurve::zeroAt(float t) {
    addKey({t, 0, 0, 0});
    return *this;
}

// Needs at least one key. The two early returns ensure that a key exists on both sides of t, so dt
// is positive.
float HermiteCurve::evaluateInside(float t) const {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
    const CurveKey& k1 = *next;
    const CurveKey& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are slopes per unit of time, so they are scaled by dt. For bell(0, 1, 2) at t =
    // 0.25, s is 0.5 and the result is 1, half the peak.
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * dt * k0.outTangent +
           (-2 * s3 + 3 * s2) * k1.value + (s3 - s2) * dt * k1.inTangent;
}

float HermiteCurve::evaluate(float t) const {
    if (keys.empty()) return 0;
    const float first = keys.front().time;
    const float last = keys.back().time;
    const float span = last - first;
    const Wrap wrap = t < first ? preWrap : (t > last ? postWrap : Wrap::Clamp);
    if (span > 0 && wrap == Wrap::Loop) {
        // fmod keeps the sign of its input, hence the added span: with keys from 0 to 1, -0.25
        // becomes 0.75.
        t = first + std::fmod(std::fmod(t - first, span) + span, span);
    } else if (span > 0 && wrap == Wrap::PingPong) {
        // One period is there and back, twice the span. With keys from 0 to 1, 1.25 folds to 0.75
        // and -0.25 goes through 1.75 to 0.25.
        float u = std::fmod(std::fmod(t - first, 2 * span) + 2 * span, 2 * span);
        if (u > span) u = 2 * span - u;
        t = first + u;
    }
    return evaluateInside(t);
}

// Midpoint rule with about 4000 steps per unit of time. If b lies before a, h is negative and so
// the sign flips; equal bounds give 0.
float HermiteCurve::integral(float a, float b) const {
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(b - a) * 4000)));
    const float h = (b - a) / static_cast<float>(steps);
    double sum = 0;
    for (int i = 0; i < steps; ++i)
        sum += evaluate(a + (static_cast<float>(i) + 0.5f) * h);
    return static_cast<float>(sum * h);
}

std::string HermiteCurve::wrapName(Wrap wrap) {
    switch (wrap) {
    case Wrap::Loop:
        return "loop";
    case Wrap::PingPong:
        return "pingpong";
    case Wrap::Clamp:
        break;
    }
    return "clamp";
}

namespace {
// Six decimals are plenty for the curve data and keep the file readable.
double tidy(float v) {
    return std::round(static_cast<double>(v) * 1e6) / 1e6;
}
} // namespace

// The ordered JSON type keeps the fields in the order they are added here.
nlohmann::ordered_json HermiteCurve::toJson() const {
    nlohmann::ordered_json out;
    out["keys"] = nlohmann::ordered_json::array();
    for (const CurveKey& k : keys) {
        nlohmann::ordered_json key;
        key["time"] = tidy(k.time);
        key["value"] = tidy(k.value);
        key["inTangent"] = tidy(k.inTangent);
        key["outTangent"] = tidy(k.outTangent);
        out["keys"].push_back(key);
    }
    out["preWrapMode"] = wrapName(preWrap);
    out["postWrapMode"] = wrapName(postWrap);
    return out;
}

} // namespace assetgen
