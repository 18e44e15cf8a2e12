#pragma once

namespace engine {

// Registers the interface components under their scene-file type names ("UIRoot",
// "UIPanel", "UIWidget", "UISprite", "UILabel", "UITexture", "UIBoxCollider",
// "UIEventListener", "UIToggle", "UIScrollView", "TweenPosition", "TweenScale",
// "TweenAlpha", "TweenColor").
void registerUIComponents();

} // namespace engine
