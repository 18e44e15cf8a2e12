#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;

// The collision world of the running game (Bullet's collision world with a dynamic AABB
// tree broadphase; no dynamics). Each physics step, after the components' physics hooks:
//   1. non-kinematic rigid bodies move by their velocity;
//   2. colliders take their objects' current world transforms;
//   3. solid colliders of different rigid bodies that have run into each other are
//      separated along the piste (x) axis by taking back the move of the body that moved
//      into the other; the other is never pushed;
//   4. trigger overlaps are found and enter / stay / leave callbacks go to both objects,
//      in the order of the colliders' creation.
// The app or test harness creates one and registers it with Engine::addSystem.
class PhysicsSystem : public FrameSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* current();

    void physicsStep() override;

    // Nearest collider along the ray on one of the layers in layerMask; allocates nothing.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask);

    // Bookkeeping called by colliders and rigid bodies.
    void addCollider(Collider* collider);
    // sendExits: partners get their leave callbacks (not when the collider is being freed).
    void removeCollider(Collider* collider, bool sendExits = true);
    void refilter(Collider* collider);
    void addRigidbody(Rigidbody* body);
    void removeRigidbody(Rigidbody* body);
    // The set of rigid bodies changed: every collider looks up its body again.
    static void rigidbodiesChanged();
    static std::uint64_t rigidbodyGeneration();

    // Internal to colliders: take an object out of the broadphase and put it back (its
    // shape is being replaced).
    void detachObject(btCollisionObject* object);
    void attachObject(btCollisionObject* object);

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t triggerPairCount() const { return pairs_.size(); }

private:
    enum class Event : std::uint8_t { Enter, Stay, Exit };
    struct Pair {
        Collider* a = nullptr; // the one created first
        Collider* b = nullptr;
        bool entered = false; // its enter callback has gone out
    };
    struct PendingEvent {
        Event kind;
        Collider* a;
        Collider* b;
    };
    struct Impl;

    void syncColliders();
    void applyFilterChanges();
    void integrateVelocities();
    void detectContacts();
    bool separateSolidBodies();
    void collectTriggerOverlaps();
    void deliverTriggerEvents();
    void deliver(const PendingEvent& e);
    void flushPendingExits();
    Pair* findPair(const Collider* a, const Collider* b);

    std::unique_ptr<Impl> impl_;
    std::vector<Collider*> colliders_; // sorted by creation index
    std::vector<Rigidbody*> rigidbodies_;
    std::vector<Pair> pairs_;          // current trigger overlaps, sorted
    std::vector<Pair> found_;          // scratch: overlaps found this step
    std::vector<PendingEvent> events_; // scratch: this step's callbacks
    std::vector<PendingEvent> pendingExits_;
    bool delivering_ = false;
    bool filterRebuild_ = false;
    std::uint64_t seenGeneration_ = 0;
    // Transform::changeCount() when the colliders last took their transforms.
    std::uint64_t syncedChanges_ = ~std::uint64_t(0);
};

} // namespace engine
