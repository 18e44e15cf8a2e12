#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

// Loads the game's resources by folder and name. Each call returns the resource at
// folder + name, or nullptr when no resource of that path and kind exists. Loads are
// cached and shared: a material changed through one pointer is changed for all its users.
class ResourcesManager {
public:
    ResourcesManager() = delete;

    static constexpr const char* TemplatePath = "Prefabs/";
    static constexpr const char* AudioClipPath = "AudioClips/";
    static constexpr const char* MaterialPath = "Materials/";
    static constexpr const char* TexturePath = "Texture/";

    // An object template, to be instantiated into the scene.
    static std::shared_ptr<const engine::Template> LoadTemplate(const std::string& name);
    static std::shared_ptr<engine::AudioClip> LoadAudioClip(const std::string& ClipName);
    static std::shared_ptr<engine::Material> LoadMaterial(const std::string& MaterialName);
    static std::shared_ptr<engine::Texture> LoadTexture(const std::string& TextureName);
};
