#pragma once

#include <memory>
#include <string>

namespace engine {
class Material;
}

// The digit of a 3D score display. The score texture is a 4 x 3 grid of digits; the
// material's texture offset selects the cell of the score.
class ScoreShow {
public:
    ScoreShow() = delete;

    // White colour, texture offset (0.25 * (score mod 4), 0.33 * (3 - score / 4)).
    // Nothing happens without a material.
    static void ScoreChange(int score, const std::shared_ptr<engine::Material>& mat);
    // The score material of that name ("PlayerScore", "EnemyScore"), or nullptr (logged).
    static std::shared_ptr<engine::Material> LoadScoreMaterial(const std::string& name);
};
