/*
 * Finds the UI root above an object and uses its transform and pixel ratio to convert points;
 * objects without a root fall back to world space and a ratio of 1. The parents are walked anew on
 * each call, so reparenting needs no update here.
 */
#include "engine/ui/UISpace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"

#include <algorithm>

namespace engine {

UIRoot* UISpace::rootOf(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
        if (UIRoot* r = p->gameObject().getComponent<UIRoot>()) return r;
    return nullptr;
}

glm::mat4 UISpace::toVirtual(const Transform& t) {
    UIRoot* root = rootOf(t);
    if (!root) return t.localToWorldMatrix();
    const Transform& rt = root->transform();
    // The root's own scale maps virtual pixels to world units; undo it.
    return glm::inverse(rt.localToWorldMatrix()) * t.localToWorldMatrix();
}

// An active height of 720 on a screen 1080 high gives an adjustment of 0.667 and so 1.5 screen
// pixels per virtual pixel.
float UISpace::pixelsPerUnit(const Transform& t) {
    UIRoot* root = rootOf(t);
    return root ? 1.f / root->pixelSizeAdjustment() : 1.f;
}

glm::vec2 UISpace::screenToVirtual(const Transform& t, glm::vec2 screenPixel) {
    glm::vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    return (screenPixel - centre) / pixelsPerUnit(t);
}

glm::vec2 UISpace::virtualToScreen(const Transform& t, glm::vec2 virtualPoint) {
    glm::vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    return centre + virtualPoint * pixelsPerUnit(t);
}

glm::vec2 UISpace::screenToLocal(const Transform& t, glm::vec2 screenPixel) {
    glm::vec2 v = screenToVirtual(t, screenPixel);
    glm::mat4 inv = glm::inverse(toVirtual(t));
    // Intersect the pointer ray (along z in virtual space) with the object's z = 0 plane.
    glm::vec4 a = inv * glm::vec4(v, 0.f, 1.f);
    glm::vec4 b = inv * glm::vec4(v, 1.f, 1.f);
    glm::vec3 pa(a), pb(b), d = pb - pa;
    // When d.z is almost zero the plane is seen edge-on and has no single crossing, so the point
    // at virtual z = 0 is used as it is.
    if (std::abs(d.z) > 1e-6f) {
        float s = -pa.z / d.z;
        pa += d * s;
    }
    return glm::vec2(pa);
}

std::vector<std::size_t> UISpace::hierarchyPath(const Transform& t) {
    std::vector<std::size_t> path;
    const Transform* top = &t;
    for (const Transform* p = &t; p; p = p->parent()) {
        // The topmost transform adds no sibling index; its place among the world's roots is added
        // last and comes first after the reversal.
        if (p->parent()) path.push_back(p->siblingIndex());
        top = p;
    }
    std::size_t rootIndex = 0;
    if (World* w = World::current()) {
        auto roots = w->allRoots();
        auto it = std::find(roots.begin(), roots.end(), &top->gameObject());
        // A root missing from the list gets the list's size, which orders it after the listed
        // ones.
        rootIndex = static_cast<std::size_t>(it - roots.begin());
    }
    path.push_back(rootIndex);
    std::reverse(path.begin(), path.end());
    return path;
}

std::string UISpace::pathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* p = object.transform().parent(); p; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

} // namespace engine
