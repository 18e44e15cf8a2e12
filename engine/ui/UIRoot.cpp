/*
 * Keeps an interface tree at a chosen virtual height by scaling its root transform, and converts
 * between screen pixels and virtual pixels. Everything derives from activeHeight(): the scale, the
 * pixel ratio and the virtual size. Enabled roots sit in one shared list whose last entry is the
 * current root.
 */
#include "engine/ui/UIRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
std::vector<UIRoot*>& liveRoots() {
    static std::vector<UIRoot*> roots;
    return roots;
}
} // namespace

UIRoot::~UIRoot() {
    std::erase(liveRoots(), this);
}

void UIRoot::declareFields(SceneFields& f) {
    f.add("activeHeight", manualHeight_, kDefaultActiveHeight);
    f.add("manualWidth", manualWidth_, 0);
}

void UIRoot::configure(const SceneData&) {
    if (manualHeight_ <= 0) {
        Log::error("UIRoot: \"activeHeight\" must be positive (got " + std::to_string(manualHeight_) +
                   "); using 720");
        manualHeight_ = kDefaultActiveHeight;
    }
    manualWidth_ = std::max(0, manualWidth_);
}

void UIRoot::awake() {
    refreshScale();
}

// Erasing first keeps a root from being listed twice and moves a re-enabled one to the back, where
// current() looks.
void UIRoot::onEnable() {
    auto& roots = liveRoots();
    std::erase(roots, this);
    roots.push_back(this);
    refreshScale();
}

void UIRoot::onDisable() {
    std::erase(liveRoots(), this);
}
void UIRoot::onDestroy() {
    std::erase(liveRoots(), this);
}
void UIRoot::update() {
    refreshScale();
}

UIRoot* UIRoot::current() {
    auto& roots = liveRoots();
    return roots.empty() ? nullptr : roots.back();
}

void UIRoot::setManualHeight(int h) {
    manualHeight_ = h > 0 ? h : kDefaultActiveHeight;
    refreshScale();
}

void UIRoot::setManualWidth(int w) {
    manualWidth_ = std::max(0, w);
    refreshScale();
}

// A screen narrower than manualWidth_ : manualHeight_ gets a taller virtual height so that the
// manual width still fits. With 1280 x 720 on a 1024 x 768 screen, the aspect 1.333 is below
// 1.778, so the result is 1280 / 1.333 = 960.
int UIRoot::activeHeight() const {
    if (manualWidth_ > 0) {
        float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
        float wanted = static_cast<float>(manualWidth_) / static_cast<float>(manualHeight_);
        if (aspect < wanted) return static_cast<int>(std::lround(static_cast<float>(manualWidth_) / aspect));
    }
    return manualHeight_;
}

float UIRoot::pixelSizeAdjustment() const {
    return static_cast<float>(activeHeight()) / static_cast<float>(Screen::height());
}

// The cached size holds only while all four inputs match. They start at -1, which no clamped
// manual size equals, so the first call computes it.
glm::vec2 UIRoot::virtualSize() const {
    SizeFor& v = virtualSize_;
    if (v.screenWidth != Screen::width() || v.screenHeight != Screen::height() ||
        v.manualWidth != manualWidth_ || v.manualHeight != manualHeight_) {
        const float adj = pixelSizeAdjustment();
        v.size = glm::vec2(static_cast<float>(Screen::width()) * adj, static_cast<float>(activeHeight()));
        v.screenWidth = Screen::width();
        v.screenHeight = Screen::height();
        v.manualWidth = manualWidth_;
        v.manualHeight = manualHeight_;
    }
    return v.size;
}

glm::vec2 UIRoot::screenToVirtual(glm::vec2 screenPixel) const {
    glm::vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    return (screenPixel - centre) * pixelSizeAdjustment();
}

glm::vec2 UIRoot::virtualToScreen(glm::vec2 virtualPoint) const {
    glm::vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    return centre + virtualPoint / pixelSizeAdjustment();
}

void UIRoot::refreshScale() {
    float s = 2.f / static_cast<float>(activeHeight());
    glm::vec3 want(s, s, s);
    // Writing only on a change leaves the transform untouched in frames where the height stays the
    // same.
    if (transform().localScale() != want) transform().setLocalScale(want);
}

} // namespace engine
