/*
 * Turns a bare resource name into a folder path and asks the engine's current resource store for
 * it. Templates are the exception: their name is passed on without a folder.
 */
#include "framework/ResourcesManager.h"

#include "engine/resources/Resources.h"

#include <string_view>

// Compares the text at compile time. LoadTemplate doesn't use TemplatePath at run time, so
// changing one of the two folder constants alone stops the build here.
static_assert(std::string_view(ResourcesManager::TemplatePath) == engine::Resources::kTemplateFolder,
              "templates load from the engine's template folder");

std::shared_ptr<const engine::Template> ResourcesManager::LoadTemplate(const std::string& name) {
    // The engine looks templates up in its template folder (TemplatePath) itself.
    return engine::Resources::current().loadTemplate(name);
}

std::shared_ptr<engine::AudioClip> ResourcesManager::LoadAudioClip(const std::string& ClipName) {
    return engine::Resources::current().load<engine::AudioClip>(AudioClipPath + ClipName);
}

std::shared_ptr<engine::Material> ResourcesManager::LoadMaterial(const std::string& MaterialName) {
    return engine::Resources::current().load<engine::Material>(MaterialPath + MaterialName);
}

std::shared_ptr<engine::Texture> ResourcesManager::LoadTexture(const std::string& TextureName) {
    return engine::Resources::current().load<engine::Texture>(TexturePath + TextureName);
}
