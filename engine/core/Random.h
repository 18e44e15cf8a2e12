#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one seedable random generator of the game. A uniform value and a float range
// include both ends; an integer range excludes its upper end.
class Random {
public:
    static void seed(std::uint32_t seed);
    static std::uint32_t currentSeed();
    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform in [min, max], both ends included.
    static float range(float min, float max);
    // Uniform integer in [min, max); returns min when max <= min.
    static int range(int min, int max);

private:
    static std::mt19937& generator();
};

} // namespace engine
