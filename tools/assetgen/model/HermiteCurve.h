// A speed curve: keys joined by cubic Hermite segments, with wrap modes outside the keys.
// This is the curve the fencer states sample at their clip's normalized time.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class HermiteCurve {
public:
    enum class Wrap { Clamp, Loop, PingPong };

    std::vector<CurveKey> keys;
    Wrap preWrap = Wrap::Clamp;
    Wrap postWrap = Wrap::Clamp;

    // Adds a bell from t0 to t1 peaking at the middle with `peak`; flat keys (tangent 0),
    // so the bell integrates to exactly peak * (t1 - t0) / 2. Bells must be added in time order.
    HermiteCurve& bell(float t0, float t1, float peak);
    // Adds a flat zero key at t (used to pin the ends of the key range).
    HermiteCurve& zeroAt(float t);

    float evaluate(float t) const;
    // Integral of the curve over [a, b] (numerical, fine steps).
    float integral(float a, float b) const;

    nlohmann::ordered_json toJson() const;
    static std::string wrapName(Wrap wrap);

private:
    void addKey(const CurveKey& key);
    float evaluateInside(float t) const;
};

} // namespace assetgen
