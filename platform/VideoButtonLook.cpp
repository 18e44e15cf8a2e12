/*
 * Gathers a button's sprites with their two names and an optional label, then switches them
 * together. Add and SetLabel look their targets up once, so they must run before Apply has
 * something to change. A missing child or component is stored as an empty reference, which Apply
 * skips.
 */
#include "platform/VideoButtonLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace {
engine::GameObject* At(engine::GameObject& object, const std::string& path) {
    if (path.empty()) return &object;
    engine::Transform* child = object.transform().find(path);
    return child ? &child->gameObject() : nullptr;
}
} // namespace

void VideoButtonLook::Add(engine::GameObject& object, const std::string& path, std::string normal,
                          std::string pressed) {
    engine::GameObject* at = At(object, path);
    // The part is kept even without a sprite; its names then go unused.
    parts_.push_back({engine::Ref<engine::UISprite>(at ? at->getComponent<engine::UISprite>() : nullptr),
                      std::move(normal), std::move(pressed)});
}

void VideoButtonLook::SetLabel(engine::GameObject& object, const std::string& path) {
    engine::GameObject* at = At(object, path);
    label_.reset(at ? at->getComponent<engine::UILabel>() : nullptr);
}

void VideoButtonLook::Apply(bool pressed) const {
    for (const Part& part : parts_)
        if (auto* sprite = part.sprite.get()) sprite->setSpriteName(pressed ? part.pressed : part.normal);
    // The count reads black on the normal button, white on the dark pressed one.
    if (auto* label = label_.get()) label->setColor(pressed ? glm::vec4(1.f) : glm::vec4(0.f, 0.f, 0.f, 1.f));
}
