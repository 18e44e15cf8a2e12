/*
 * Evaluates a keyed curve by folding a time outside the keys back into their span, by the wrap
 * mode of that side, then interpolating between the two keys around it.
 */
#include "SpeedCurve.h"

#include <cmath>
#include <stdexcept>

SpeedCurve::SpeedCurve(const nlohmann::json& curve) {
    for (const auto& k : curve.at("keys")) {
        keys_.push_back({k.at("time").get<double>(), k.at("value").get<double>(),
                         k.at("inTangent").get<double>(), k.at("outTangent").get<double>()});
    }
    pre_ = curve.at("preWrapMode").get<std::string>();
    post_ = curve.at("postWrapMode").get<std::string>();
    if (keys_.empty()) throw std::invalid_argument("curve without keys");
}

double SpeedCurve::inside(double t) const {
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    std::size_t i = 1;
    // The end checks leave t strictly between the first and last key, so with keys in time order
    // the search stops inside the array.
    while (keys_[i].time < t)
        ++i;
    const Key& a = keys_[i - 1];
    const Key& b = keys_[i];
    const double dt = b.time - a.time;
    const double s = (t - a.time) / dt;
    const double s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * dt * b.inTangent;
}

double SpeedCurve::wrap(double t, const std::string& mode) const {
    const double first = keys_.front().time, span = keys_.back().time - first;
    if (span <= 0 || mode == "clamp") return t;
    // The second fmod lifts negative remainders: for keys from 0 to 2, t = -0.5 stays -0.5, then
    // becomes 1.5.
    if (mode == "loop") return first + std::fmod(std::fmod(t - first, span) + span, span);
    // Other modes mirror over twice the span: for keys from 0 to 2, t = 3 reads time 1.
    double u = std::fmod(std::fmod(t - first, 2 * span) + 2 * span, 2 * span);
    return first + (u > span ? 2 * span - u : u);
}

double SpeedCurve::evaluate(double t) const {
    if (t < keys_.front().time)
        t = wrap(t, pre_);
    else if (t > keys_.back().time)
        t = wrap(t, post_);
    return inside(t);
}
