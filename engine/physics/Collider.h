#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsSystem;
class Rigidbody;

// A collision shape attached to a scene object. It follows its object's world transform
// (bones included) and takes part in trigger contacts and ray casts while it is enabled
// on an active object. Solid colliders of different rigid bodies are kept apart along
// the piste axis; a trigger reports every collider it overlaps.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Local offset of the shape from the object's origin (scene field "center").
    glm::vec3 center{0.f};

    void declareFields(SceneFields& f) override;
    void onEnable() override;
    void onDisable() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    // The world-space axis-aligned box around the shape, as it is now.
    Bounds bounds() const;
    // The point of bounds() closest to p (p itself when inside).
    glm::vec3 closestPointOnBounds(const glm::vec3& p) const;
    // The rigid body on this object or the nearest parent; nullptr when none.
    Rigidbody* attachedRigidbody() const;

    // Creation order of colliders; trigger callbacks are delivered in this order.
    std::uint64_t creationIndex() const { return creationIndex_; }
    // The enabled rigid body this collider belongs to, looked up again only when the set
    // of rigid bodies changes (used by the physics system's contact filter).
    Rigidbody* cachedRigidbody() const;

protected:
    // The Bullet shape for the current size at this absolute world scale.
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& absScale) const = 0;
    // Subclasses call this when a size field changes.
    void shapeChanged() { shapeDirty_ = true; }

private:
    friend class PhysicsSystem;

    // Brings the Bullet object up to date with the transform and the shape's size.
    // Returns true when the pose changed and the broadphase box needs an update.
    bool syncPose() const;
    // Whether syncPose() may have something to do while no transform has changed since
    // the last one: a new size or centre, or a pose the broadphase has not seen yet.
    bool needsSyncBesidesTransform() const {
        return shapeDirty_ || !shape_ || aabbDirty_ || center != syncedCenter_;
    }
    btCollisionObject* object() const { return object_.get(); }

    std::unique_ptr<btCollisionObject> object_;
    mutable std::unique_ptr<btCollisionShape> shape_;
    mutable bool shapeDirty_ = true;
    mutable bool aabbDirty_ = true; // pose changed since the broadphase last saw it
    mutable std::uint64_t syncedVersion_ = 0;
    mutable glm::vec3 syncedScale_{-1.f};
    mutable glm::vec3 syncedCenter_{0.f};
    mutable Ref<Rigidbody> rigidbody_;
    mutable std::uint64_t rigidbodyGeneration_ = ~std::uint64_t(0);
    bool trigger_ = false;
    bool filterDirty_ = false;
    PhysicsSystem* system_ = nullptr;
    std::uint64_t creationIndex_ = 0;
};

} // namespace engine
