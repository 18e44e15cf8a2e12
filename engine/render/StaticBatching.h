#pragma once

#include <cstddef>

namespace engine {

class GameObject;

// Merges the mesh renderers under a root into one combined mesh per material, drawn in
// one call each. The merged renderers stay on their objects but are no longer drawn on
// their own (their objects are treated as static from then on). Skinned renderers,
// inactive objects and disabled renderers are left alone.
class StaticBatching {
public:
    // Returns how many combined renderers were created (0 when nothing could be merged).
    static std::size_t combine(GameObject& root);
};

} // namespace engine
