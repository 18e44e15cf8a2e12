#include "engine/ui/UIEventListener.h"

#include "engine/core/GameObject.h"

namespace engine {

UIEventListener& UIEventListener::get(GameObject& object) {
    if (auto* l = object.getComponent<UIEventListener>()) return *l;
    return *object.addComponent<UIEventListener>();
}

// Each event walks a copy, so a handler that replaces the list does not disturb this call.
void UIEventListener::onUIPress(GameObject& object, bool pressed) {
    auto handlers = onPress;
    for (auto& h : handlers)
        if (h) h(object, pressed);
}

void UIEventListener::onUIClick(GameObject& object) {
    auto handlers = onClick;
    for (auto& h : handlers)
        if (h) h(object);
}

void UIEventListener::onUIDrag(GameObject& object, glm::vec2 delta) {
    auto handlers = onDrag;
    for (auto& h : handlers)
        if (h) h(object, delta);
}

void UIEventListener::onUIHover(GameObject& object, bool over) {
    auto handlers = onHover;
    for (auto& h : handlers)
        if (h) h(object, over);
}

} // namespace engine
