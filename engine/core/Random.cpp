#include "engine/core/Random.h"

namespace engine {

namespace {
std::uint32_t g_seed = 5489u;
}

std::mt19937& Random::generator() {
    static std::mt19937 gen(g_seed);
    return gen;
}

void Random::seed(std::uint32_t seed) {
    g_seed = seed;
    generator().seed(seed);
}

std::uint32_t Random::currentSeed() {
    return g_seed;
}

float Random::value() {
    // Map the full 32-bit output onto [0, 1] so both ends can occur.
    double v = static_cast<double>(generator()()) / 4294967295.0;
    return static_cast<float>(v);
}

float Random::range(float min, float max) {
    double v = static_cast<double>(generator()()) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * v);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps the distribution uniform and portable across libraries.
    std::uint64_t limit = (0x100000000ull / span) * span;
    std::uint64_t draw;
    do {
        draw = generator()();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

} // namespace engine
