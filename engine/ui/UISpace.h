#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class UIRoot;

// Conversions between an object's local space, its UI root's virtual space (virtual
// pixels, origin at the screen centre, y up) and screen pixels (origin bottom left).
class UISpace {
public:
    // The UI root above (or on) this object, if any.
    static UIRoot* rootOf(const Transform& t);
    // Local space of t -> virtual space of its root (the world space when it has none).
    static glm::mat4 toVirtual(const Transform& t);
    // Screen pixels per virtual pixel for t's root (1 without a root).
    static float pixelsPerUnit(const Transform& t);
    static glm::vec2 screenToVirtual(const Transform& t, glm::vec2 screenPixel);
    static glm::vec2 virtualToScreen(const Transform& t, glm::vec2 virtualPoint);
    // A screen point in t's local space (z ignored).
    static glm::vec2 screenToLocal(const Transform& t, glm::vec2 screenPixel);
    // Position of t in the depth-first order of the scene (later siblings come after):
    // the sibling indices from the top, prefixed by the root's index among all roots.
    static std::vector<std::size_t> hierarchyPath(const Transform& t);
    // "Root/Child/Object", for messages.
    static std::string pathOf(const GameObject& object);
};

} // namespace engine
