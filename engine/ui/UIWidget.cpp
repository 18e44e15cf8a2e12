/*
 * Holds the rectangle, colour and alpha of an interface element and works out where and how
 * strongly it appears. Scene values pass through configure, which checks the pivot and limits size
 * and colour. Bounds are built in steps: localBounds from pivot and size, virtualCorners through
 * the transform, screenBounds from those corners. The final alpha combines the widget's own with
 * that of the panels and widgets above it.
 */
#include "engine/ui/UIWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISpace.h"

#include <algorithm>
#include <map>
#include <string>

namespace engine {

namespace {
// The y axis points up, so top is 1 and bottom is 0. An unknown name leaves out as it was.
bool namedPivot(const std::string& name, glm::vec2& out) {
    static const std::map<std::string, glm::vec2> names = {
        {"center", {0.5f, 0.5f}}, {"left", {0.f, 0.5f}},      {"right", {1.f, 0.5f}},
        {"top", {0.5f, 1.f}},     {"bottom", {0.5f, 0.f}},    {"topLeft", {0.f, 1.f}},
        {"topRight", {1.f, 1.f}}, {"bottomLeft", {0.f, 0.f}}, {"bottomRight", {1.f, 0.f}}};
    auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}
} // namespace

void UIWidget::declareFields(SceneFields& f) {
    f.declare("pivot", SceneFields::Kind::Json); // a name ("center", "topLeft", ...) or [x, y]
    f.add("width", width_, 100.f);
    f.add("height", height_, 100.f);
    f.add("depth", depth_, 0);
    f.addColor("color", color_, glm::vec4(1.f));
    f.declare("alpha", SceneFields::Kind::Float);
    // One of the two is enough to count as given; the other then keeps its default of 100.
    sizeGiven_ = f.given("width") || f.given("height");
}

void UIWidget::configure(const SceneData& data) {
    if (data.has("pivot")) {
        const auto& j = data.json()["pivot"];
        if (j.is_string()) {
            if (!namedPivot(j.get<std::string>(), pivot_))
                Log::error("widget: unknown \"pivot\" name '" + j.get<std::string>() + "'");
        } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            pivot_ = data.getVec2("pivot", pivot_);
        } else {
            Log::error("widget: \"pivot\" must be a name or [x, y]");
        }
    }
    // Passing the loaded values through the setters turns negative sizes into 0.
    setWidth(width_);
    setHeight(height_);
    color_ = glm::clamp(color_, glm::vec4(0.f), glm::vec4(1.f));
    // Comes after the colour, so "alpha" replaces the colour's own alpha: a colour alpha of 0.5
    // with "alpha" 0.8 ends as 0.8.
    if (data.has("alpha")) setAlpha(data.getFloat("alpha", 1.f));
}

void UIWidget::setWidth(float w) {
    width_ = std::max(0.f, w);
}
void UIWidget::setHeight(float h) {
    height_ = std::max(0.f, h);
}
void UIWidget::setDimensions(float w, float h) {
    setWidth(w);
    setHeight(h);
}

void UIWidget::setAlpha(float alpha) {
    color_.a = std::clamp(alpha, 0.f, 1.f);
}

float UIWidget::finalAlpha() const {
    // A panel on the same object supplies the alpha to multiply by; without one the search starts
    // from the objects above.
    if (UIPanel* p = gameObject().getComponent<UIPanel>()) return color_.a * p->finalAlpha();
    return color_.a * UIPanel::alphaAbove(gameObject());
}

glm::vec4 UIWidget::finalColor() const {
    return glm::vec4(glm::vec3(color_), finalAlpha());
}

glm::vec4 UIWidget::localBounds() const {
    // The pivot lies at the local origin: a 100 by 40 widget with a centre pivot spans (-50, -20)
    // to (50, 20), and with pivot (0, 1) it spans (0, -40) to (100, 0).
    float x0 = -pivot_.x * width_;
    float y0 = -pivot_.y * height_;
    return glm::vec4(x0, y0, x0 + width_, y0 + height_);
}

std::array<glm::vec2, 4> UIWidget::virtualCorners() const {
    glm::vec4 b = localBounds();
    glm::mat4 m = UISpace::toVirtual(transform());
    auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.f, 1.f)); };
    return {at(b.x, b.y), at(b.x, b.w), at(b.z, b.w), at(b.z, b.y)};
}

glm::vec4 UIWidget::screenBounds() const {
    auto c = virtualCorners();
    // Starts inside out, so the first corner sets both limits. All four corners are needed because
    // a rotated widget can have its extremes at any of them.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (auto& v : c) {
        glm::vec2 s = UISpace::virtualToScreen(transform(), v);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return glm::vec4(lo, hi);
}

UIPanel* UIWidget::panel() const {
    return UIPanel::find(gameObject());
}

bool UIWidget::isVisible() const {
    // The small threshold treats a nearly transparent widget as hidden. Size is not considered.
    return isActiveAndEnabled() && finalAlpha() > 0.001f;
}

} // namespace engine
