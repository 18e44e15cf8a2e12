#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class PrefKind { Int = 0, Float = 1, String = 2 };

const char* prefKindName(PrefKind kind);

// One stored value of the preference store.
struct PrefEntry {
    std::string key;
    PrefKind kind = PrefKind::Int;
    std::int32_t i = 0;
    float f = 0.f;
    std::string s;

    std::string valueText() const;
};

} // namespace engine
