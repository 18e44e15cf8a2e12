#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

// Top of an interface tree. Its children are laid out in virtual pixels: the virtual
// height equals the active height whatever the window, the origin is the screen centre
// and y points up. The root's own transform carries the scale 2 / active height, so one
// world unit is half the screen height (a widget at (0, 0) is centred).
class UIRoot : public Component {
public:
    static constexpr int kDefaultActiveHeight = 720;

    ~UIRoot() override;
    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    // The most recently enabled root, or nullptr.
    static UIRoot* current();

    // The virtual height of the screen: the configured height, or taller when a manual
    // width must fit on a narrow screen.
    int activeHeight() const;
    int manualHeight() const { return manualHeight_; }
    void setManualHeight(int h);
    int manualWidth() const { return manualWidth_; }
    void setManualWidth(int w);
    // Virtual pixels per screen pixel.
    float pixelSizeAdjustment() const;
    glm::vec2 virtualSize() const;
    glm::vec2 screenToVirtual(glm::vec2 screenPixel) const;
    glm::vec2 virtualToScreen(glm::vec2 virtualPoint) const;
    // Applies the scale for the current screen size (also done every frame).
    void refreshScale();

private:
    int manualHeight_ = kDefaultActiveHeight;
    int manualWidth_ = 0;
    // virtualSize() for the screen and manual sizes it was last worked out for: every
    // interface anchor asks for it a few times a frame, and they seldom change.
    struct SizeFor {
        int screenWidth = -1, screenHeight = -1, manualWidth = -1, manualHeight = -1;
        glm::vec2 size{0.f};
    };
    mutable SizeFor virtualSize_;
};

} // namespace engine
