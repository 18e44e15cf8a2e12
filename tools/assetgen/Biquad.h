/*
 * Filters a signal one sample at a time. set() turns a type, frequency and Q into five
 * coefficients, and process() applies them to the current input and the two inputs and outputs
 * before it. That history lives in the object, so each stream needs its own filter and must be fed
 * in order.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

// A second-order filter (RBJ cookbook forms) used for tone shaping: low-pass,
// high-pass and band-pass (constant peak gain).
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass };

    Biquad() = default;
    Biquad(Type type, float freq, float q, int sampleRate) { set(type, freq, q, sampleRate); }

    void set(Type type, float freq, float q, int sampleRate) {
        // The upper clamp stays below half the sample rate (19845 Hz at 44100), which keeps
        // sin(w0), and so alpha, positive.
        const float w0 = 2.0f * std::numbers::pi_v<float> * std::clamp(freq, 10.0f, sampleRate * 0.45f) /
                         static_cast<float>(sampleRate);
        const float c = std::cos(w0);
        const float alpha = std::sin(w0) / (2.0f * std::max(q, 0.05f));
        float b0 = 0, b1 = 0, b2 = 0;
        switch (type) {
        case Type::LowPass:
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
            break;
        case Type::HighPass:
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
            break;
        case Type::BandPass:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
        }
        const float a0 = 1 + alpha;
        // Only coefficients change here; the history carries on.
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2 * c / a0;
        a2_ = (1 - alpha) / a0;
    }

    float process(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    // These defaults pass input through unchanged.
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
