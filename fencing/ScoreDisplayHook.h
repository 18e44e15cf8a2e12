#pragma once

#include <functional>
#include <memory>

namespace engine {
class Material;
}

// How a fencer shows its new score on a 3D score material. The fight HUD installs its
// score display here; without one the digit is left as it is.
struct ScoreDisplayHook {
    static inline std::function<void(int score, const std::shared_ptr<engine::Material>& material)>
        ScoreChange;
    static void Show(int score, const std::shared_ptr<engine::Material>& material) {
        if (ScoreChange && material) ScoreChange(score, material);
    }
};
