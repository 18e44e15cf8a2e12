#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneData.h"
#include "engine/core/SceneFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Transform;

// Behaviour attached to a scene object. The engine calls the hooks at fixed moments of
// the frame (see Engine); a component reads its scene data in configure().
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and past its creation hook.
    bool isActiveAndEnabled() const { return live_; }

    // Hooks.
    // The fields scene and template files may set on this component, declared once (see
    // SceneFields); run when the component is attached, before configure().
    virtual void declareFields(SceneFields&) {}
    // Checking files without playing them: a component whose scene data holds further
    // component entries or objects (read in configure() or later) checks them here, with
    // ObjectBuilder::checkComponent and ObjectBuilder::check. `source` names the file and
    // `path` this component's object within it.
    virtual void checkNested(const nlohmann::json& /*entry*/, const std::string& /*source*/,
                             const std::string& /*path*/, std::vector<std::string>& /*problems*/) const {}
    // Scene data that needs code to read, once the component is attached and before its
    // creation hook.
    virtual void configure(const SceneData&) {}
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    // The per-frame hooks a class leaves as they are mark themselves when first called, and
    // the world calls them no more (an override never calls these base versions).
    virtual void fixedUpdate() { emptyHooks_ |= kFixedUpdateHook; }
    virtual void update() { emptyHooks_ |= kUpdateHook; }
    virtual void lateUpdate() { emptyHooks_ |= kLateUpdateHook; }
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onGUI() { emptyHooks_ |= kGUIHook; }
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool) {}
    virtual void onApplicationQuit() {}

    // Timed routines owned by this component.
    std::uint64_t startRoutine(Routine routine);
    void stopRoutine(std::uint64_t id);
    void stopAllRoutines();

    // Sibling components.
    template <class T> T* getComponent() const;

private:
    friend class GameObject;
    friend class World;
    enum : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kGUIHook = 8 };
    std::uint8_t emptyHooks_ = 0;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    std::size_t worldIndex_ = 0;
};

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T> T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
} // namespace engine
