/*
 * Turns pointer input into press, drag, hover and click messages for the objects under the
 * pointer, and hooks the UI renderer into the render system. inputPhase() drives it: each pointer
 * event is hit-tested, updates the hover, then goes to the press, move or release handler, which
 * share one PointerState per pointer id. Key presses take a separate path through pressObject()
 * and releaseObject(), tracked in keyHeld_. Objects are held through Ref, which reads empty once
 * they are gone.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISpace.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<UISystem*>& liveSystems() {
    static std::vector<UISystem*> systems;
    return systems;
}

// Pointer ids below this belong to the mouse, ids from here up to touches.
constexpr int kTouchBase = 100;

struct Ranked {
    UIBoxCollider* collider;
    int panelDepth;
    int widgetDepth;
    std::vector<std::size_t> path;
};

// Sorts topmost first. At equal depths the later path wins: {0, 2, 1} beats {0, 2}, so a child
// lies above its parent.
bool above(const Ranked& a, const Ranked& b) {
    if (a.panelDepth != b.panelDepth) return a.panelDepth > b.panelDepth;
    if (a.widgetDepth != b.widgetDepth) return a.widgetDepth > b.widgetDepth;
    return a.path > b.path;
}

// Works on a copy of the component list, since a receiver may add or remove components while it is
// being called; the Ref of a destroyed one reads empty and is skipped.
template <class F> void forEachReceiver(GameObject& object, F&& f) {
    std::vector<Ref<Component>> comps;
    for (auto& c : object.components())
        comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || c->isDestroyed() || !c->enabled()) continue;
        if (auto* r = dynamic_cast<UIEventReceiver*>(c)) f(*r);
    }
}
} // namespace

UISystem::UISystem() {
    liveSystems().push_back(this);
    if (Engine::exists()) {
        Engine::instance().addSystem(this);
        registered_ = true;
    }
    connectRenderSystem();
}

UISystem::~UISystem() {
    std::erase(liveSystems(), this);
    if (registered_ && Engine::exists()) Engine::instance().removeSystem(this);
    // The callback captures this, so it must be cleared, but only on the render system this object
    // connected to. The stored pointer is just compared, not dereferenced, as that system may be
    // gone.
    if (RenderSystem* rs = RenderSystem::current(); rs && rs == connectedTo_ && renderer_.connected())
        rs->setUIDrawCallback(nullptr);
}

UISystem* UISystem::current() {
    return liveSystems().empty() ? nullptr : liveSystems().back();
}

// Compares addresses only, so it may be asked about a system that has already been destroyed.
bool UISystem::isLive(const UISystem* system) {
    const auto& live = liveSystems();
    return std::find(live.begin(), live.end(), system) != live.end();
}

void UISystem::connectRenderSystem() {
    RenderSystem* rs = RenderSystem::current();
    // Recorded even when null or headless, so inputPhase() tries again only when the current
    // render system changes.
    connectedTo_ = rs;
    if (!rs || rs->headless()) return;
    renderer_.setConnected(true);
    rs->setUIDrawCallback([this] { renderer_.draw(); });
}

std::vector<UIBoxCollider*> UISystem::collidersAt(glm::vec2 screenPixel) const {
    std::vector<Ranked> hits;
    World* world = World::current();
    if (!world) return {};
    for (UIBoxCollider* c : world->findObjectsOfType<UIBoxCollider>()) {
        if (!c->hitTest(screenPixel)) continue;
        hits.push_back(Ranked{c, c->panelDepth(), c->widgetDepth(), UISpace::hierarchyPath(c->transform())});
    }
    std::stable_sort(hits.begin(), hits.end(), above);
    std::vector<UIBoxCollider*> out;
    out.reserve(hits.size());
    for (auto& h : hits)
        out.push_back(h.collider);
    return out;
}

GameObject* UISystem::raycast(glm::vec2 screenPixel) const {
    auto hits = collidersAt(screenPixel);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

GameObject* UISystem::pressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.pressed.get();
}

void UISystem::sendPress(GameObject& object, bool pressed) {
    forEachReceiver(object, [&](UIEventReceiver& r) { r.onUIPress(object, pressed); });
}
void UISystem::sendClick(GameObject& object) {
    forEachReceiver(object, [&](UIEventReceiver& r) { r.onUIClick(object); });
}
void UISystem::sendDrag(GameObject& object, glm::vec2 delta) {
    forEachReceiver(object, [&](UIEventReceiver& r) { r.onUIDrag(object, delta); });
}
void UISystem::sendHover(GameObject& object, bool over) {
    forEachReceiver(object, [&](UIEventReceiver& r) { r.onUIHover(object, over); });
}

void UISystem::setHovered(GameObject* object, bool notify) {
    GameObject* old = hovered_.get();
    if (old == object) return;
    hovered_.reset(object);
    if (!notify) return;
    // The old object hears of the pointer leaving before the new one hears of it entering.
    if (old) sendHover(*old, false);
    if (object) sendHover(*object, true);
}

void UISystem::inputPhase() {
    if (!Engine::exists()) return;
    if (RenderSystem::current() != connectedTo_) connectRenderSystem(); // the window may come after the UI
    // Interface roots follow the window before anything is hit-tested.
    if (World* w = World::current())
        for (UIRoot* r : w->findObjectsOfType<UIRoot>())
            r->refreshScale();

    const auto& events = Engine::instance().input().pointerEvents();
    for (const auto& e : events) {
        bool mouse = e.pointerId < kTouchBase;
        GameObject* hit = raycast(e.position);
        lastPointer_ = e.position;
        lastPointerIsMouse_ = mouse;
        pointerSeen_ = true;
        setHovered(hit, mouse);
        switch (e.type) {
        case Input::PointerEvent::Type::Press:
            // Of the mouse ids only 0 presses and releases; the others still update the hover.
            if (!mouse || e.pointerId == 0) pointerPress(e.pointerId, e.position, hit);
            break;
        case Input::PointerEvent::Type::Move:
            pointerMove(e.pointerId, e.position);
            break;
        case Input::PointerEvent::Type::Release:
            if (!mouse || e.pointerId == 0) pointerRelease(e.pointerId, hit);
            break;
        }
    }
    // Widgets move under a still pointer too.
    if (events.empty() && pointerSeen_) setHovered(raycast(lastPointer_), lastPointerIsMouse_);

    std::erase_if(keyHeld_, [](const Ref<GameObject>& r) { return !r; });
    navigator_.update(*this);
}

void UISystem::pointerPress(int id, glm::vec2 pos, GameObject* hit) {
    PointerState st;
    st.pressed.reset(hit);
    st.start = st.last = pos;
    // The nearest enabled scroll view, on the object or above it, takes the drag.
    if (hit)
        for (Transform* t = &hit->transform(); t; t = t->parent())
            if (UIScrollView* sv = t->gameObject().getComponent<UIScrollView>();
                sv && sv->isActiveAndEnabled()) {
                st.scrollView.reset(sv);
                break;
            }
    // Stored before sendPress() so that pressedObject() already answers during the callback. A
    // press on nothing is stored too.
    pointers_[id] = st;
    if (hit) sendPress(*hit, true);
}

void UISystem::pointerMove(int id, glm::vec2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerState& st = it->second;
    glm::vec2 delta = pos - st.last;
    st.last = pos;
    if (!st.dragging) {
        if (glm::length(pos - st.start) < kDragThreshold) return;
        st.dragging = true;
        // Counting from the start keeps the content from lagging behind by the threshold. If that
        // were 10, moves from 100 to 104 and then 112 would send one delta of 12, not 8.
        delta = pos - st.start; // the whole movement so far
        if (UIScrollView* sv = st.scrollView.get()) sv->beginDrag();
    }
    if (GameObject* p = st.pressed.get()) sendDrag(*p, delta);
    if (UIScrollView* sv = st.scrollView.get()) sv->drag(delta);
}

void UISystem::pointerRelease(int id, GameObject* hit) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Copied and erased first, so the pointer no longer counts as pressed while the receivers run.
    PointerState st = it->second;
    pointers_.erase(it);
    UIScrollView* sv = st.scrollView.get();
    bool scrolled = st.dragging && sv;
    if (scrolled) sv->endDrag();
    GameObject* pressed = st.pressed.get();
    if (!pressed) return;
    sendPress(*pressed, false);
    // A drag cancels the click only when a scroll view took it. The active check comes after
    // sendPress(), whose receivers may have switched the object off.
    if (!scrolled && hit == pressed && pressed->activeInHierarchy()) sendClick(*pressed);
}

bool UISystem::pressObject(GameObject& object) {
    if (!object.activeInHierarchy() || isHeldByKey(object)) return false;
    // An object with no collider can still be pressed; only a disabled collider refuses.
    if (UIBoxCollider* c = object.getComponent<UIBoxCollider>(); c && !c->enabled()) return false;
    keyHeld_.emplace_back(&object);
    sendPress(object, true);
    return true;
}

bool UISystem::releaseObject(GameObject& object) {
    auto it = std::find_if(keyHeld_.begin(), keyHeld_.end(),
                           [&](const Ref<GameObject>& r) { return r.get() == &object; });
    if (it == keyHeld_.end()) return false;
    // Removed before the messages, so a receiver may press the object again at once.
    keyHeld_.erase(it);
    sendPress(object, false);
    if (object.activeInHierarchy()) sendClick(object);
    return true;
}

bool UISystem::isHeldByKey(const GameObject& object) const {
    return std::any_of(keyHeld_.begin(), keyHeld_.end(),
                       [&](const Ref<GameObject>& r) { return r.get() == &object; });
}

// Pointers still holding a living object keep their state. The erased ones have their later moves
// and releases ignored until pressed again.
void UISystem::sceneLoaded(const std::string&) {
    // A new screen starts without a focus frame; the next navigation key shows it.
    navigator_.hide();
    // Objects of the old scene are gone; what the pointers held reads empty already.
    std::erase_if(pointers_, [](const auto& kv) { return !kv.second.pressed && !kv.second.scrollView; });
}

} // namespace engine
