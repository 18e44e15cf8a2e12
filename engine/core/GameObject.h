/*
 * Defines the scene object that owns its components and embeds its transform, and the typed
 * lookups over both. The lookups scan the component list with a dynamic cast and follow the
 * transform's links to go up or down the tree. Components marked destroyed stay in the list until
 * they are removed, so each typed lookup filters them out.
 */
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Only declared here, so code that uses the lookup templates needs the full component type for
// their dynamic casts.
class Component;
class World;

// A scene object: name, tag, layer, active flag, a transform in a hierarchy and the
// components attached to it. Created and destroyed through the World.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    // Defined in the .cpp, where Component is complete, because destroying the owning pointers
    // needs the full type.
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    bool isStatic() const { return static_; }
    void setStatic(bool s) { static_ = s; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    int sceneId() const { return sceneId_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Components.
    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move, which leaves c empty.
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> component, bool runAwake = true);
    // The cast also matches classes derived from T, so a base class or interface can be asked for.
    // With several matches the one attached first wins.
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isComponentDestroyed(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isComponentDestroyed(c.get())) out.push_back(t);
        return out;
    }
    // Looks at this object first, then depth first through the children, so a match on the object
    // itself hides those below.
    template <class T> T* getComponentInChildren(bool includeInactive = false) {
        if (includeInactive || activeInHierarchy_)
            if (T* t = getComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (T* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object, not at its parent, and takes no account of active flags.
    template <class T> T* getComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // A descendant by name or path, inactive ones included; nullptr when absent.
    GameObject* findChild(std::string_view path) const;
    // The first descendant (depth first) with this name.
    GameObject* findDescendant(std::string_view name) const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    // Appends to one shared list, an object's own components before those of its children, so the
    // result is in depth-first order.
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (includeInactive || activeInHierarchy_)
            for (T* t : getComponents<T>())
                out.push_back(t);
        for (Transform* ch : transform_.children())
            ch->gameObject().collectInChildren<T>(out, includeInactive);
    }
    static bool isComponentDestroyed(const Component* c);
    void attach(std::unique_ptr<Component> c);
    void onParentChanged(bool wasActiveInHierarchy);
    void refreshActive();

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool static_ = false;
    bool activeSelf_ = true;
    // Holds activeSelf_ combined with the parent's effective state, so reading it needs no walk up
    // the tree. It is true while activeSelf_ is true and the parent, if there is one, is active
    // too; refreshActive keeps it so.
    bool activeInHierarchy_ = true;
    // Taken over from the new parent on reparenting; an object moved to the root keeps the one it
    // had.
    int sceneId_ = 0;
    bool pendingDestroy_ = false;
    Transform transform_;
    // Declared last and so destroyed first: the transform and the name still exist while the
    // components are torn down.
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine
