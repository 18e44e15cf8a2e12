#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// Poses of one clip already sampled, by sample time: the values of every keyed channel
// of every track, in track order (translation x y z, rotation w x y z, scale x y z, each
// only when keyed). A run with a fixed frame time steps a clip played from its start
// through the same times each time it plays, and both fencers share their clips, so most
// poses of a bout are found here instead of being sampled again. The values kept are the
// samples as they were worked out, so a pose found is the pose sampling would give.
//
// At most kMaxPoses poses are kept per clip; past that only the ones kept are found. A copy
// starts empty, and a clip whose tracks change in number or in what they key starts again.
class ClipPoseCache {
public:
    static constexpr std::size_t kMaxPoses = 512;

    ClipPoseCache() = default;
    ClipPoseCache(const ClipPoseCache&) {}
    ClipPoseCache& operator=(const ClipPoseCache&) {
        clear();
        keyed_.clear();
        stride_ = 0;
        return *this;
    }

    // What each track keys (kTranslation | kRotation | kScale); a pose then takes 3 floats
    // for a translation, 4 for a rotation and 3 for a scale. A layout unlike the last clears.
    static constexpr std::uint8_t kTranslation = 1, kRotation = 2, kScale = 4;
    void useLayout(const std::vector<std::uint8_t>& keyed);
    std::size_t stride() const { return stride_; }

    // The pose at time t, or nullptr. It stays valid while poses are added.
    const float* find(float t) const;
    // Room for the pose at time t, to be filled by the caller; nullptr when full.
    float* insert(float t);

    std::size_t size() const { return index_.size(); }
    // Drops the poses, keeping the layout.
    void clear();

private:
    static std::uint32_t key(float t);

    std::size_t stride_ = 0;
    std::vector<std::uint8_t> keyed_;
    std::unordered_map<std::uint32_t, std::uint32_t> index_; // time's bits -> pose number
    // Poses in blocks of kBlockPoses, so a pose found stays where it is while others are added.
    static constexpr std::size_t kBlockPoses = 32;
    std::vector<std::unique_ptr<float[]>> blocks_;
};

} // namespace engine
