/*
 * Turns the end of an object's path into a pixel where a tap would reach it. FindBySuffix searches
 * the active objects, Locate projects the collider's centre and confirms it with the UI raycast,
 * and Tappable joins the two.
 */
#include "app/ScreenTap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UISpace.h"
#include "engine/ui/UISystem.h"

namespace {
// Depth first, parent before children, so the first match wins when several paths share an ending.
// An inactive object hides its whole subtree.
engine::GameObject* Search(engine::GameObject& object, const std::string& path) {
    if (!object.activeInHierarchy()) return nullptr;
    const std::string full = engine::UISpace::pathOf(object);
    // The size test comes first so the index cannot wrap below zero. For "Level_3", "P/Level_3"
    // has '/' at index 9 - 7 - 1 = 1 and matches; "MyLevel_3" has 'y' there and does not.
    if (full.size() >= path.size() && full.compare(full.size() - path.size(), path.size(), path) == 0 &&
        (full.size() == path.size() || full[full.size() - path.size() - 1] == '/'))
        return &object;
    for (engine::Transform* child : object.transform().children())
        if (engine::GameObject* found = Search(child->gameObject(), path)) return found;
    return nullptr;
}
} // namespace

engine::GameObject* ScreenTap::FindBySuffix(const std::string& path) {
    engine::World* world = engine::World::current();
    if (!world || path.empty()) return nullptr;
    for (engine::GameObject* root : world->allRoots())
        if (engine::GameObject* found = Search(*root, path)) return found;
    return nullptr;
}

bool ScreenTap::Locate(engine::GameObject& object, glm::vec2& screenPixel, std::string& why) {
    auto* collider = object.getComponent<engine::UIBoxCollider>();
    if (!collider || !collider->isActiveAndEnabled()) {
        why = "'" + engine::UISpace::pathOf(object) + "' cannot be tapped (no enabled collider)";
        return false;
    }
    const glm::vec4 local(collider->center(), 0.f, 1.f);
    const glm::vec2 virtualPoint(engine::UISpace::toVirtual(object.transform()) * local);
    screenPixel = engine::UISpace::virtualToScreen(object.transform(), virtualPoint);
    // Width and height themselves are outside: at 800 pixels wide, x must be below 800.
    if (screenPixel.x < 0.f || screenPixel.y < 0.f ||
        screenPixel.x >= static_cast<float>(engine::Screen::width()) ||
        screenPixel.y >= static_cast<float>(engine::Screen::height())) {
        why = "'" + engine::UISpace::pathOf(object) + "' is off the screen";
        return false;
    }
    engine::UISystem* ui = engine::UISystem::current();
    engine::GameObject* hit = ui ? ui->raycast(screenPixel) : nullptr;
    // The object itself must be hit; even its own child counts as covering it.
    if (hit != &object) {
        why = "'" + engine::UISpace::pathOf(object) + "' is " +
              (hit ? "covered by '" + engine::UISpace::pathOf(*hit) + "'" : std::string("off the screen"));
        return false;
    }
    return true;
}

bool ScreenTap::Tappable(const std::string& path) {
    engine::GameObject* object = FindBySuffix(path);
    glm::vec2 at;
    std::string why;
    return object && Locate(*object, at, why);
}
