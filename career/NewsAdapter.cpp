/*
 * Shrinks the clip width of the UIPanel on the same object once, at awake, in proportion to the
 * screen's aspect ratio.
 */
#include "career/NewsAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/UIPanel.h"

#include <cmath>

// A 4:3 screen has 0.8 of the design aspect, so a width of 704 becomes 563 after rounding down.
// Wider screens, and a height of zero or less, keep the design width.
float NewsAdapter::AdaptedWidth(float designWidth, int screenWidth, int screenHeight) {
    if (screenHeight <= 0) return designWidth;
    const float a = (static_cast<float>(screenWidth) / static_cast<float>(screenHeight)) / kDesignAspect;
    return a < 1.f ? std::floor(a * designWidth) : designWidth;
}

void NewsAdapter::awake() {
    auto* panel = gameObject().getComponent<engine::UIPanel>();
    if (!panel) {
        engine::Log::error("NewsAdapter on '" + gameObject().name() + "' needs a UIPanel");
        return;
    }
    glm::vec4 clip = panel->clipRect(); // centre x, centre y, width, height
    clip.z = AdaptedWidth(clip.z, engine::Screen::width(), engine::Screen::height());
    panel->setClipRect(clip);
}
