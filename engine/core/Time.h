#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float fixedDeltaTime = 0.02f; // the physics step length
    float timeScale = 1.f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

// Frame and physics time. Frame time and the physics step are scaled by the time scale;
// inside a physics step deltaTime() is the physics step length.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    static float deltaTime() { return s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static float fixedDeltaTime() { return s_.fixedDeltaTime; }
    static float timeScale() { return s_.timeScale; }
    static void setTimeScale(float scale) { s_.timeScale = scale < 0.f ? 0.f : scale; }
    // Scaled seconds since start-up, at the beginning of this frame.
    static double time() { return s_.time; }
    static double unscaledTime() { return s_.unscaledTime; }
    static double fixedTime() { return s_.fixedTime; }
    static std::int64_t frameCount() { return s_.frameCount; }
    static bool inFixedStep() { return s_.inFixedStep; }

private:
    friend class Engine;
    using State = TimeState;
    static inline TimeState s_{};
};

} // namespace engine
