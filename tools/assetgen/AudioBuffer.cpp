/*
 * Mixes samples into a buffer by adding to what is there, and brings the finished mix to a chosen
 * level.
 */
#include "AudioBuffer.h"

#include <algorithm>
#include <cmath>

void AudioBuffer::add(long long i, float v) {
    const auto n = static_cast<long long>(data_.size());
    if (n == 0) return;
    if (looping_) {
        // The remainder keeps the sign of i: with n = 10, -3 stays -3 and becomes 7 below.
        i %= n;
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    data_[static_cast<std::size_t>(i)] += v;
}

void AudioBuffer::normalize(float peak) {
    float m = 0.0f;
    for (float s : data_)
        m = std::max(m, std::abs(s));
    // Silence is left as it is, which avoids dividing by zero.
    if (m <= 1e-9f) return;
    const float g = peak / m;
    for (float& s : data_) {
        // With peak 1, the loudest sample ends at 0.8 + 0.2 * tanh(1), about 0.95.
        const float x = s * g;
        // Gentle knee above 0.8 of full scale keeps transients from clipping.
        s = std::abs(x) < 0.8f ? x : std::copysign(0.8f + 0.2f * std::tanh((std::abs(x) - 0.8f) / 0.2f), x);
    }
}
