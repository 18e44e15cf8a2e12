#pragma once

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/ClipPoseCache.h"
#include "engine/animation/WrapMode.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace engine {

// A shared animation asset: keyframed translation, rotation and scale of named bones
// over `length` seconds, a wrap mode and events.
class AnimationClip {
public:
    // How values between two keys are found (as in glTF).
    enum class Interpolation { Linear, Step, CubicSpline };

    // Keys of one property. For CubicSpline each key has three values in a row:
    // in-tangent, value, out-tangent.
    template <class T> struct Channel {
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;
        std::vector<T> values;
        bool empty() const { return times.empty(); }
    };

    // The keys for one bone, found below the player's object by its path of names
    // ("Bip001/Bip001 Pelvis") or, failing that, by its name alone.
    struct Track {
        std::string path;
        Channel<glm::vec3> translation;
        Channel<glm::quat> rotation;
        Channel<glm::vec3> scale;
    };

    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, WrapMode mode = WrapMode::Default)
        : name(std::move(clipName)), length(clipLength), wrapMode(mode) {}

    std::string name;
    float length = 0.f;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<Track> tracks;

    const std::vector<AnimationEvent>& events() const { return events_; }
    // Kept in time order.
    void addEvent(AnimationEvent event);

    // Longest key time over all tracks (the natural length of the clip).
    float keyedLength() const;

    // Values of a channel at time t (seconds, within the clip), clamped to its first and
    // last key.
    static glm::vec3 sample(const Channel<glm::vec3>& channel, float t);
    static glm::quat sample(const Channel<glm::quat>& channel, float t);
    // The same values, starting the key search at `cursor` (the segment of the previous
    // call, updated here): a clip played forward finds its keys at once.
    static glm::vec3 sample(const Channel<glm::vec3>& channel, float t, std::size_t& cursor);
    static glm::quat sample(const Channel<glm::quat>& channel, float t, std::size_t& cursor);

    // Whether a channel's arrays agree (times rising, one value per key, or three for
    // cubic keys). The loader drops channels that fail.
    template <class T> static bool wellFormed(const Channel<T>& c) {
        const std::size_t per = c.interpolation == Interpolation::CubicSpline ? 3 : 1;
        if (c.values.size() != c.times.size() * per) return false;
        for (std::size_t i = 1; i < c.times.size(); ++i)
            if (!(c.times[i] >= c.times[i - 1])) return false;
        return true;
    }

    // Poses of this clip sampled so far, shared by every player of the clip (see
    // ClipPoseCache); a clip's keys are not changed once it plays.
    ClipPoseCache& poseCache() const { return poses_; }

private:
    std::vector<AnimationEvent> events_;
    mutable ClipPoseCache poses_;
};

} // namespace engine
