#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {
// Index k of the segment [times[k], times[k+1]] holding t and the fraction s along it;
// false when t is at or beyond an end (k is then that end's key). `cursor` is where the
// search starts: the segment found last time, or the one after it, is taken without a
// search (the same segment a binary search finds), and the found segment is kept in it.
template <class T>
bool locate(const AnimationClip::Channel<T>& c, float t, std::size_t& k, float& s, std::size_t& cursor) {
    const auto& times = c.times;
    if (t <= times.front()) {
        k = 0;
        return false;
    }
    if (t >= times.back()) {
        k = times.size() - 1;
        return false;
    }
    auto holds = [&](std::size_t i) { return i + 1 < times.size() && times[i] <= t && t < times[i + 1]; };
    if (holds(cursor)) {
        k = cursor;
    } else if (holds(cursor + 1)) {
        k = cursor + 1;
    } else {
        auto it = std::upper_bound(times.begin(), times.end(), t);
        k = static_cast<std::size_t>(it - times.begin()) - 1;
    }
    cursor = k;
    const float dt = times[k + 1] - times[k];
    s = dt > 0.f ? (t - times[k]) / dt : 0.f;
    return true;
}

template <class T> T keyValue(const AnimationClip::Channel<T>& c, std::size_t k) {
    return c.interpolation == AnimationClip::Interpolation::CubicSpline ? c.values[k * 3 + 1] : c.values[k];
}

template <class T> T hermite(const AnimationClip::Channel<T>& c, std::size_t k, float s) {
    const float dt = c.times[k + 1] - c.times[k];
    const T& v0 = c.values[k * 3 + 1];
    const T& b0 = c.values[k * 3 + 2];   // out-tangent of key k
    const T& a1 = c.values[(k + 1) * 3]; // in-tangent of key k+1
    const T& v1 = c.values[(k + 1) * 3 + 1];
    const float s2 = s * s, s3 = s2 * s;
    return (2.f * s3 - 3.f * s2 + 1.f) * v0 + (s3 - 2.f * s2 + s) * dt * b0 + (-2.f * s3 + 3.f * s2) * v1 +
           (s3 - s2) * dt * a1;
}
} // namespace

void AnimationClip::addEvent(AnimationEvent event) {
    auto it = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(it, std::move(event));
}

float AnimationClip::keyedLength() const {
    float end = 0.f;
    for (const Track& t : tracks) {
        if (!t.translation.empty()) end = std::max(end, t.translation.times.back());
        if (!t.rotation.empty()) end = std::max(end, t.rotation.times.back());
        if (!t.scale.empty()) end = std::max(end, t.scale.times.back());
    }
    return end;
}

// Without a cursor: a cursor past the keys, which always searches.
glm::vec3 AnimationClip::sample(const Channel<glm::vec3>& c, float t) {
    std::size_t cursor = c.times.size();
    return sample(c, t, cursor);
}

glm::quat AnimationClip::sample(const Channel<glm::quat>& c, float t) {
    std::size_t cursor = c.times.size();
    return sample(c, t, cursor);
}

glm::vec3 AnimationClip::sample(const Channel<glm::vec3>& c, float t, std::size_t& cursor) {
    if (c.empty()) return glm::vec3(0.f);
    std::size_t k = 0;
    float s = 0.f;
    if (!locate(c, t, k, s, cursor)) return keyValue(c, k);
    switch (c.interpolation) {
    case Interpolation::Step:
        return c.values[k];
    case Interpolation::CubicSpline:
        return hermite(c, k, s);
    default:
        return glm::mix(c.values[k], c.values[k + 1], s);
    }
}

glm::quat AnimationClip::sample(const Channel<glm::quat>& c, float t, std::size_t& cursor) {
    if (c.empty()) return glm::quat(1.f, 0.f, 0.f, 0.f);
    std::size_t k = 0;
    float s = 0.f;
    if (!locate(c, t, k, s, cursor)) return glm::normalize(keyValue(c, k));
    switch (c.interpolation) {
    case Interpolation::Step:
        return glm::normalize(c.values[k]);
    case Interpolation::CubicSpline:
        return glm::normalize(hermite(c, k, s));
    default:
        return glm::normalize(glm::slerp(c.values[k], c.values[k + 1], s));
    }
}

} // namespace engine
