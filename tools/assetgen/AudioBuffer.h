#pragma once

#include <vector>

// Mono floating-point audio. `looping` buffers wrap whatever is written past
// their end back to the start, so a loop's tails (note releases, echoes)
// continue seamlessly into its beginning.
class AudioBuffer {
public:
    AudioBuffer(int sampleRate, std::size_t length, bool looping = false)
        : rate_(sampleRate), looping_(looping), data_(length, 0.0f) {}

    int sampleRate() const { return rate_; }
    std::size_t size() const { return data_.size(); }
    bool looping() const { return looping_; }
    float seconds() const { return static_cast<float>(data_.size()) / static_cast<float>(rate_); }

    // Adds v at sample i (negative or past the end: dropped, or wrapped when looping).
    void add(long long i, float v);
    float operator[](std::size_t i) const { return data_[i]; }
    const std::vector<float>& samples() const { return data_; }

    // Scales so that the loudest sample reaches `peak`, then softly limits.
    void normalize(float peak);

private:
    int rate_;
    bool looping_;
    std::vector<float> data_;
};
