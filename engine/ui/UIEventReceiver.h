#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;

// Implemented by components that react to pointer and key events on their object
// (listeners, toggles). The UI system calls these in the order the components were added.
class UIEventReceiver {
public:
    virtual ~UIEventReceiver() = default;
    virtual void onUIPress(GameObject&, bool /*pressed*/) {}
    virtual void onUIClick(GameObject&) {}
    virtual void onUIDrag(GameObject&, glm::vec2 /*delta*/) {}
    virtual void onUIHover(GameObject&, bool /*over*/) {}
};

} // namespace engine
