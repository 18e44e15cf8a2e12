/*
 * Stores each key pose as a flat list of floats so that one spline routine can serve positions,
 * angles and blend factors alike. Keys are appended in rising time order; sampling finds the two
 * keys around a time, interpolates each channel on its own and rebuilds a pose from the result.
 * Outside the keyed range the first or last pose is held.
 */
#include "PoseTrack.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {
void push(std::vector<float>& v, const glm::vec3& x) {
    v.insert(v.end(), {x.x, x.y, x.z});
}
glm::vec3 pop3(const std::vector<float>& v, std::size_t& i) {
    const glm::vec3 r(v[i], v[i + 1], v[i + 2]);
    i += 3;
    return r;
}
} // namespace

// Yields 33 channels: 12 for pelvis and torso, 5 for each foot and 11 for blade and rear hand. The
// order is a contract with unflatten, so a new Pose field has to go into both at the same place.
std::vector<float> PoseTrack::flatten(const Pose& p) {
    std::vector<float> v;
    push(v, p.pelvis);
    push(v, p.pelvisTurn);
    push(v, p.spineTurn);
    push(v, p.headTurn);
    for (const FootPose* f : {&p.front, &p.back}) {
        push(v, f->ankle);
        v.push_back(f->yaw);
        v.push_back(f->pitch);
    }
    push(v, p.tip);
    // Stored at unit length so that keys given with different lengths weigh the same; a sampled
    // direction between keys may be shorter than 1.
    push(v, glm::normalize(p.bladeDir));
    v.push_back(p.extend);
    v.push_back(p.bend);
    push(v, p.leftHand);
    return v;
}

Pose PoseTrack::unflatten(const std::vector<float>& v) {
    Pose p;
    std::size_t i = 0;
    p.pelvis = pop3(v, i);
    p.pelvisTurn = pop3(v, i);
    p.spineTurn = pop3(v, i);
    p.headTurn = pop3(v, i);
    for (FootPose* f : {&p.front, &p.back}) {
        f->ankle = pop3(v, i);
        f->yaw = v[i++];
        f->pitch = v[i++];
    }
    p.tip = pop3(v, i);
    p.bladeDir = pop3(v, i);
    p.extend = v[i++];
    p.bend = v[i++];
    p.leftHand = pop3(v, i);
    return p;
}

PoseTrack& PoseTrack::key(float time, const Pose& pose) {
    // Equal times are refused too, since sampling divides by the gap between neighbouring keys.
    if (!keys_.empty() && time <= keys_.back().time)
        throw std::invalid_argument("pose keys must be in time order");
    keys_.push_back({time, flatten(pose)});
    return *this;
}

Pose PoseTrack::sample(float time) const {
    if (keys_.empty()) throw std::logic_error("empty pose track");
    if (time <= keys_.front().time) return unflatten(keys_.front().values);
    if (time >= keys_.back().time) return unflatten(keys_.back().values);
    // The two early returns leave a time strictly inside the range, so `next` is neither the first
    // key nor the end and i0 is valid. A time exactly on a middle key gives s = 0 and returns that
    // key's values.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    const std::size_t i1 = static_cast<std::size_t>(next - keys_.begin());
    const std::size_t i0 = i1 - 1;
    const std::size_t n = keys_.size();
    const float t0 = keys_[i0].time;
    const float t1 = keys_[i1].time;
    const float h = t1 - t0;
    const float s = (time - t0) / h;
    const float s2 = s * s;
    const float s3 = s2 * s;

    std::vector<float> out(keys_[i0].values.size());
    for (std::size_t c = 0; c < out.size(); ++c) {
        auto secant = [&](std::size_t a) {
            return (keys_[a + 1].values[c] - keys_[a].values[c]) / (keys_[a + 1].time - keys_[a].time);
        };
        // Fritsch-Carlson tangents: zero at the ends and at turning points.
        auto tangent = [&](std::size_t k) {
            if (k == 0 || k == n - 1) return 0.0f;
            const float a = secant(k - 1);
            const float b = secant(k);
            // Slopes of opposite sign mean a peak or dip, and a zero slope means a hold. A flat
            // tangent there prevents overshoot, and this exit also keeps zero out of the divisions
            // below.
            if (a * b <= 0.0f) return 0.0f;
            const float ha = keys_[k].time - keys_[k - 1].time;
            const float hb = keys_[k + 1].time - keys_[k].time;
            const float w1 = 2 * hb + ha;
            const float w2 = hb + 2 * ha;
            // Weighted harmonic mean, which leans towards the gentler slope: with equal gaps of 1
            // and slopes 1 and 3 it is 6 / (3/1 + 3/3) = 1.5, not 2.
            return (w1 + w2) / (w1 / a + w2 / b);
        };
        const float y0 = keys_[i0].values[c];
        const float y1 = keys_[i1].values[c];
        const float m0 = tangent(i0);
        const float m1 = tangent(i1);
        // Cubic Hermite form; tangents are per unit of time, so they are scaled by h to match s,
        // which runs from 0 to 1.
        out[c] = (2 * s3 - 3 * s2 + 1) * y0 + (s3 - 2 * s2 + s) * h * m0 + (-2 * s3 + 3 * s2) * y1 +
                 (s3 - s2) * h * m1;
    }
    return unflatten(out);
}

} // namespace assetgen
