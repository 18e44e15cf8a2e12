/*
 * Keeps every toggle that has woken in one shared list, which is how the toggles of a group find
 * each other. Clicks and setValue both end in apply, which stores the value, updates the child
 * widget and runs the handlers. Toggles leave the list when destroyed, so it holds no dead
 * pointers.
 */
#include "engine/ui/UIToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UISpace.h"
#include "engine/ui/UIWidget.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<UIToggle*>& allToggles() {
    static std::vector<UIToggle*> toggles;
    return toggles;
}
} // namespace

void UIToggle::declareFields(SceneFields& f) {
    f.add("group", group_, 0);
    f.add("startsActive", startsActive_, false);
    f.add("activeSprite", activeSpritePath_, std::string());
}

void UIToggle::awake() {
    allToggles().push_back(this);
    if (!activeSpritePath_.empty()) {
        GameObject* child = gameObject().findChild(activeSpritePath_);
        // A missing child and a child without a widget both end as nullptr and share the error
        // below.
        activeSprite_ = child ? child->getComponent<UIWidget>() : nullptr;
        if (!activeSprite_)
            Log::error("UIToggle '" + UISpace::pathOf(gameObject()) + "': no widget at \"activeSprite\" '" +
                       activeSpritePath_ + "'");
    }
    value_ = startsActive_;
    showState();
}

void UIToggle::start() {
    started_ = true;
    if (startsActive_ && group_ != 0)
        for (UIToggle* t : allToggles())
            if (t != this && t->group_ == group_ && t->value_) t->apply(false, false);
}

UIToggle::~UIToggle() {
    // Repeats the removal in onDestroy; erasing a pointer that is no longer listed does nothing.
    std::erase(allToggles(), this);
}

void UIToggle::onDestroy() {
    std::erase(allToggles(), this);
}

void UIToggle::setStartsActive(bool active) {
    startsActive_ = active;
    // After start only the stored flag changes; the current value stays.
    if (!started_) {
        value_ = active;
        showState();
    }
}

void UIToggle::setValue(bool value, bool notify) {
    if (value && group_ != 0) {
        // Copy: handlers may create or destroy toggles.
        auto toggles = allToggles();
        // The others go off first, so with notify their handlers run before this toggle's own.
        for (UIToggle* t : toggles)
            if (t != this && t->group_ == group_ && t->value_) t->apply(false, notify);
    }
    apply(value, notify);
}

void UIToggle::apply(bool value, bool notify) {
    // An unchanged value runs no handlers.
    if (value == value_) return;
    value_ = value;
    showState();
    if (notify) {
        // Iterates over a copy, so a handler may add or remove handlers during the loop.
        auto handlers = onChange;
        for (auto& h : handlers)
            if (h) h(value_);
    }
}

void UIToggle::showState() {
    if (activeSprite_) activeSprite_->setAlpha(value_ ? 1.f : 0.f);
}

void UIToggle::onUIClick(GameObject&) {
    if (group_ != 0 && value_) return; // a radio button stays on
    setValue(!value_);
}

UIToggle* UIToggle::activeOfGroup(int group) {
    // When none is on, the result is nullptr; otherwise the first match in the order the toggles
    // woke.
    for (UIToggle* t : allToggles())
        if (t->group_ == group && t->value_) return t;
    return nullptr;
}

} // namespace engine
