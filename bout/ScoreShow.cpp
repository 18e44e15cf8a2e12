/*
 * Shows a score as one cell of a digit texture by moving the material's offset, and loads such
 * materials by name.
 */
#include "bout/ScoreShow.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "framework/ResourcesManager.h"

void ScoreShow::ScoreChange(int score, const std::shared_ptr<engine::Material>& mat) {
    if (!mat) return;
    mat->color = glm::vec4(1.f);
    // Score 5 is column 1 and 3 - 1 = 2, so the offset is (0.25, 0.66).
    mat->setMainTextureOffset(
        glm::vec2(0.25f * static_cast<float>(score % 4), 0.33f * static_cast<float>(3 - score / 4)));
}

std::shared_ptr<engine::Material> ScoreShow::LoadScoreMaterial(const std::string& name) {
    auto mat = ResourcesManager::LoadMaterial(name);
    if (!mat) engine::Log::error("ScoreShow: score material 'Materials/" + name + "' cannot be loaded");
    return mat;
}
