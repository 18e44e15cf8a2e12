#pragma once

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
class UILabel;
class UISprite;
class UIBoxCollider;
} // namespace engine

// The two looks of a rewarded-video button (normal, pressed or unavailable): pairs of
// sprite names on the button and its icons, and the colour of a count label.
class VideoButtonLook {
public:
    // The sprite on `object` itself (empty path) or on its child at `path`.
    void Add(engine::GameObject& object, const std::string& path, std::string normal, std::string pressed);
    void SetLabel(engine::GameObject& object, const std::string& path);
    void Apply(bool pressed) const;

private:
    struct Part {
        engine::Ref<engine::UISprite> sprite;
        std::string normal, pressed;
    };
    std::vector<Part> parts_;
    engine::Ref<engine::UILabel> label_;
};
