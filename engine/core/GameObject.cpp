/*
 * Keeps the active state of an object tree up to date and hands new components to the world. A
 * changed flag and a changed parent both end in refreshActive. It works out the effective state,
 * tells the world if that differs and then goes down to the children.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::isComponentDestroyed(const Component* c) {
    return c->destroyed_;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    addComponent(std::move(c));
}

// The component has its owner and is stored before the world sees it. On an inactive object, or
// with runAwake false, it is registered but not awakened here.
Component* GameObject::addComponent(std::unique_ptr<Component> component, bool runAwake) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    world_.registerComponent(c);
    if (runAwake && activeInHierarchy_) world_.awakeComponent(c);
    return c;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive();
}

// Stops where the effective state stays the same, since nothing below can change then. Switching
// on a child of an inactive parent gives true && false, so the world is not told.
void GameObject::refreshActive() {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    world_.onActiveChanged(*this, now);
    for (std::size_t i = 0; i < transform_.childCount(); ++i)
        transform_.child(i)->gameObject().refreshActive();
}

void GameObject::onParentChanged(bool) {
    world_.noteReparenting();
    Transform* p = transform_.parent();
    if (p) sceneId_ = p->gameObject().sceneId_;
    refreshActive();
}

GameObject* GameObject::findChild(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->gameObject() : nullptr;
}

// A match pending destruction is passed over, but its own children are still searched.
GameObject* GameObject::findDescendant(std::string_view name) const {
    for (Transform* c : transform_.children()) {
        if (c->gameObject().name() == name && !c->gameObject().pendingDestroy_) return &c->gameObject();
        if (GameObject* g = c->gameObject().findDescendant(name)) return g;
    }
    return nullptr;
}

} // namespace engine
