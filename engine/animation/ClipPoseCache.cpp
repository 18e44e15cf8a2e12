/*
 * Files poses under the exact bits of their sample time and stores them in fixed-size blocks.
 * useLayout has to come before insert, which gives nullptr while the stride is 0.
 */
#include "engine/animation/ClipPoseCache.h"

#include <bit>

namespace engine {

std::uint32_t ClipPoseCache::key(float t) {
    return std::bit_cast<std::uint32_t>(t);
}

void ClipPoseCache::useLayout(const std::vector<std::uint8_t>& keyed) {
    if (keyed == keyed_) return;
    clear();
    keyed_ = keyed;
    stride_ = 0;
    for (std::uint8_t k : keyed)
        stride_ += ((k & kTranslation) ? 3u : 0u) + ((k & kRotation) ? 4u : 0u) + ((k & kScale) ? 3u : 0u);
}

const float* ClipPoseCache::find(float t) const {
    auto it = index_.find(key(t));
    if (it == index_.end()) return nullptr;
    const std::size_t n = it->second;
    return blocks_[n / kBlockPoses].get() + (n % kBlockPoses) * stride_;
}

float* ClipPoseCache::insert(float t) {
    if (index_.size() >= kMaxPoses || stride_ == 0) return nullptr;
    const std::size_t n = index_.size();
    // A time already kept gives nullptr too, and its pose is left untouched.
    if (!index_.emplace(key(t), static_cast<std::uint32_t>(n)).second) return nullptr;
    if (n / kBlockPoses == blocks_.size())
        blocks_.push_back(std::make_unique<float[]>(kBlockPoses * stride_));
    // With 32 poses per block, pose 70 is slot 6 of block 2.
    return blocks_[n / kBlockPoses].get() + (n % kBlockPoses) * stride_;
}

void ClipPoseCache::clear() {
    index_.clear();
    blocks_.clear();
}

} // namespace engine
