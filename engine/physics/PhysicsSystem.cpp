/*
 * Keeps a Bullet collision world in line with the engine's colliders and uses it for ray casts,
 * trigger callbacks and holding solid bodies apart. A step moves bodies, copies transforms into
 * Bullet, detects contacts, pulls intruding bodies back and then compares trigger overlaps with
 * those of the step before; contacts are only as current as the last transform sync. Callbacks may
 * remove colliders, so leave events raised meanwhile are queued until the running delivery is
 * done.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
PhysicsSystem* g_current = nullptr;
std::uint64_t g_rigidbodyGeneration = 1;

constexpr float kFarDistance = 1.0e5f;
constexpr int kSeparationPasses = 4;
constexpr float kSeparationSlop = 1.0e-4f;

Collider* colliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}
Collider* colliderOf(const btBroadphaseProxy* p) {
    return p ? colliderOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

bool layerInMask(int layer, int mask) {
    // Tested first, so the all-layers mask also accepts layers outside 0 to 31, which no other
    // mask can select. Otherwise the layer's bit is shifted down: mask 8 and layer 3 give 8 >> 3 =
    // 1, a match.
    if (mask == -1) return true;
    if (layer < 0 || layer > 31) return false;
    return ((static_cast<unsigned>(mask) >> static_cast<unsigned>(layer)) & 1u) != 0;
}

// Which broadphase pairs get a narrow-phase test: a trigger with anything, and solid
// colliders of two different rigid bodies (to keep them apart). Colliders of one body
// never meet each other.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Collider* a = colliderOf(p0);
        Collider* b = colliderOf(p1);
        if (!a || !b) return false;
        Rigidbody* ra = a->cachedRigidbody();
        Rigidbody* rb = b->cachedRigidbody();
        if (ra && ra == rb) return false;
        if (a->isTrigger() || b->isTrigger()) return true;
        return ra && rb;
    }
};

// The nearest hit among colliders on the layers of a mask.
struct LayerRayCallback : btCollisionWorld::ClosestRayResultCallback {
    LayerRayCallback(const btVector3& from, const btVector3& to, int layerMask)
        : ClosestRayResultCallback(from, to), mask(layerMask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Collider* c = colliderOf(proxy);
        return c && layerInMask(c->gameObject().layer(), mask);
    }
    int mask;
};

// Bullet's default pools hold 4096 contact manifolds and collision algorithms (about 4 MB);
// a bout has a few dozen colliders. Beyond the pools Bullet allocates as it needs.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
} // namespace

struct PhysicsSystem::Impl {
    Impl()
        : configuration(poolSizes()), dispatcher(&configuration),
          world(&dispatcher, &broadphase, &configuration) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
    }
    // The world is declared last because it is built from pointers to the dispatcher, broadphase
    // and configuration, and so it is also destroyed before them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    PairFilter filter;
    btCollisionWorld world;
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {
    g_current = this;
    seenGeneration_ = g_rigidbodyGeneration;
    colliders_.reserve(64);
    pairs_.reserve(32);
    found_.reserve(32);
    events_.reserve(64);
    // Colliders and bodies that were enabled before the system existed.
    if (World* w = World::current()) {
        for (Rigidbody* rb : w->findObjectsOfType<Rigidbody>())
            addRigidbody(rb);
        for (Collider* c : w->findObjectsOfType<Collider>())
            addCollider(c);
    }
}

PhysicsSystem::~PhysicsSystem() {
    for (Collider* c : colliders_) {
        impl_->world.removeCollisionObject(c->object());
        c->system_ = nullptr;
    }
    for (Rigidbody* rb : rigidbodies_)
        rb->system_ = nullptr;
    if (g_current == this) g_current = nullptr;
}

PhysicsSystem* PhysicsSystem::current() {
    return g_current;
}

std::uint64_t PhysicsSystem::rigidbodyGeneration() {
    return g_rigidbodyGeneration;
}
void PhysicsSystem::rigidbodiesChanged() {
    ++g_rigidbodyGeneration;
}

void PhysicsSystem::detachObject(btCollisionObject* object) {
    impl_->world.removeCollisionObject(object);
}
void PhysicsSystem::attachObject(btCollisionObject* object) {
    impl_->world.addCollisionObject(object);
}

// Does nothing for a collider already registered here, and takes it out of another system first.
// The pose is synced before the object enters the world, because Bullet computes its broadphase
// box from the transform it has on entry.
void PhysicsSystem::addCollider(Collider* c) {
    if (!c || c->system_ == this) return;
    if (c->system_) c->system_->removeCollider(c, false);
    c->syncPose();
    impl_->world.addCollisionObject(c->object());
    c->system_ = this;
    c->filterDirty_ = false;
    auto at =
        std::lower_bound(colliders_.begin(), colliders_.end(), c, [](const Collider* x, const Collider* y) {
            return x->creationIndex() < y->creationIndex();
        });
    colliders_.insert(at, c);
}

// Takes the collider out and ends its overlaps. With sendExits, pairs whose enter went out get a
// leave event, at once or, during a delivery, after the running events. Without it, queued events
// that name the collider are erased, because its pointer must not be read again.
void PhysicsSystem::removeCollider(Collider* c, bool sendExits) {
    if (!c || c->system_ != this) return;
    impl_->world.removeCollisionObject(c->object());
    std::erase(colliders_, c);
    // Cleared before any callback runs, so enter and stay events still queued for this collider
    // fail the bothLive test in deliver.
    c->system_ = nullptr;
    for (const Pair& p : pairs_)
        if ((p.a == c || p.b == c) && p.entered && sendExits)
            pendingExits_.push_back({Event::Exit, p.a, p.b});
    std::erase_if(pairs_, [c](const Pair& p) { return p.a == c || p.b == c; });
    if (!sendExits) {
        std::erase_if(pendingExits_, [c](const PendingEvent& e) { return e.a == c || e.b == c; });
        std::erase_if(events_, [c](const PendingEvent& e) { return e.a == c || e.b == c; });
        return;
    }
    if (!delivering_) flushPendingExits();
}

void PhysicsSystem::refilter(Collider* c) {
    if (c && c->system_ == this) c->filterDirty_ = true;
}

void PhysicsSystem::addRigidbody(Rigidbody* rb) {
    if (!rb || rb->system_ == this) return;
    rb->system_ = this;
    // Without a recorded start the body counts as not having moved, so being placed into another
    // body does not get it pulled back.
    rb->hasStepStart_ = false;
    auto at = std::lower_bound(
        rigidbodies_.begin(), rigidbodies_.end(), rb,
        [](const Rigidbody* x, const Rigidbody* y) { return x->creationIndex() < y->creationIndex(); });
    rigidbodies_.insert(at, rb);
}

void PhysicsSystem::removeRigidbody(Rigidbody* rb) {
    if (!rb || rb->system_ != this) return;
    std::erase(rigidbodies_, rb);
    rb->system_ = nullptr;
}

void PhysicsSystem::applyFilterChanges() {
    // Pairs the filter turned down are never offered again while they overlap, so a
    // collider whose answer may have changed goes out of the broadphase and back in.
    bool all = seenGeneration_ != g_rigidbodyGeneration;
    seenGeneration_ = g_rigidbodyGeneration;
    for (Collider* c : colliders_) {
        if (!all && !c->filterDirty_) continue;
        c->filterDirty_ = false;
        // Removal also discards the object's pairs and cached contacts. The detection later in the
        // same step finds them again, and since pairs_ is untouched, a lasting overlap is still
        // reported as stay.
        impl_->world.removeCollisionObject(c->object());
        c->cachedRigidbody();
        impl_->world.addCollisionObject(c->object());
    }
}

void PhysicsSystem::integrateVelocities() {
    const float dt = Time::fixedDeltaTime();
    for (Rigidbody* rb : rigidbodies_) {
        if (rb->kinematic_) continue;
        if (rb->useGravity) rb->velocity_ += Rigidbody::kGravity * dt;
        if (rb->velocity_ == glm::vec3(0.f)) continue;
        Transform& t = rb->transform();
        t.setPosition(t.position() + rb->velocity_ * dt);
    }
}

// A frame casts several rays between the steps, mostly with nothing moved in between: while
// no transform has changed since the last pass, only a collider whose own fields changed
// is looked at.
void PhysicsSystem::syncColliders() {
    const bool moved = Transform::changeCount() != syncedChanges_;
    for (Collider* c : colliders_) {
        if (!moved && !c->needsSyncBesidesTransform()) continue;
        c->syncPose();
        if (c->aabbDirty_) {
            impl_->world.updateSingleAabb(c->object());
            c->aabbDirty_ = false;
        }
    }
    syncedChanges_ = Transform::changeCount();
}

// Expects syncColliders to have run: it pairs the boxes already in the broadphase and runs the
// narrow phase on those pairs, refreshing the manifolds that the next two methods read.
void PhysicsSystem::detectContacts() {
    impl_->world.computeOverlappingPairs();
    impl_->dispatcher.dispatchAllCollisionPairs(impl_->broadphase.getOverlappingPairCache(),
                                                impl_->world.getDispatchInfo(), &impl_->dispatcher);
}

// Reduces the manifolds to the deepest contact per pair of bodies, then takes back x movement made
// since the last step as far as needed. Returns true when a transform was changed, which tells
// physicsStep to sync and detect again.
bool PhysicsSystem::separateSolidBodies() {
    struct Contact {
        Rigidbody* a;
        Rigidbody* b;
        float need;    // how far apart along x they must go
        float normalX; // contact normal's x, pointing from b towards a
    };
    Contact contacts[8];
    int count = 0;
    const int manifolds = impl_->dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
        Collider* c0 = colliderOf(m->getBody0());
        Collider* c1 = colliderOf(m->getBody1());
        if (!c0 || !c1 || c0->isTrigger() || c1->isTrigger()) continue;
        Rigidbody* r0 = c0->cachedRigidbody();
        Rigidbody* r1 = c1->cachedRigidbody();
        if (!r0 || !r1 || r0 == r1) continue;
        float deepest = 0.f;
        float nx = 0.f;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() < deepest) {
                deepest = p.getDistance();
                nx = p.m_normalWorldOnB.x();
            }
        }
        if (deepest >= -kSeparationSlop) continue;
        // Moving by d along x opens the gap along the normal by d times |nx|, hence the division.
        // A depth of 0.03 with nx 0.6 needs 0.05 plus the slop, 0.0501. The floor of 0.2 limits
        // the shift when the normal is nearly at right angles to x.
        float need = -deepest / std::max(std::abs(nx), 0.2f) + kSeparationSlop;
        int j = 0;
        for (; j < count; ++j)
            if ((contacts[j].a == r0 && contacts[j].b == r1) || (contacts[j].a == r1 && contacts[j].b == r0))
                break;
        if (j == count) {
            if (count == 8) continue;
            contacts[count++] = {r0, r1, need, nx};
        } else if (need > contacts[j].need) {
            contacts[j].need = need;
            // The stored normal belongs to the stored order of the bodies, so it is flipped when
            // this manifold lists them the other way round.
            contacts[j].normalX = contacts[j].a == r0 ? nx : -nx;
        }
    }
    bool moved = false;
    for (int j = 0; j < count; ++j) {
        Rigidbody* a = contacts[j].a;
        Rigidbody* b = contacts[j].b;
        Transform& ta = a->transform();
        Transform& tb = b->transform();
        glm::vec3 pa = ta.position();
        glm::vec3 pb = tb.position();
        // Direction from a to b along x. With equal x the contact normal decides: it points from b
        // to a, so a positive x means b lies on the negative side.
        float dir = pb.x > pa.x ? 1.f : (pb.x < pa.x ? -1.f : (contacts[j].normalX > 0.f ? -1.f : 1.f));
        float moveA = a->hasStepStart_ ? pa.x - a->stepStart_.x : 0.f;
        float moveB = b->hasStepStart_ ? pb.x - b->stepStart_.x : 0.f;
        // The part of a move that went towards the other body; moving away counts as 0. With dir
        // 1, a moved by 0.06 and b by -0.02, the approaches are 0.06 and 0.02, and a need of 0.04
        // is shared 3 to 1: a goes back 0.03 and b 0.01.
        float approachA = std::max(0.f, moveA * dir);
        float approachB = std::max(0.f, -moveB * dir);
        float total = approachA + approachB;
        if (total <= 1e-7f) continue; // already overlapping without moving in: nobody is pushed
        // Limited to the approach itself, so neither body is set back beyond the x where the last
        // step left it.
        float undo = std::min(contacts[j].need, total);
        if (approachA > 0.f) {
            pa.x -= dir * undo * approachA / total;
            ta.setPosition(pa);
            if (a->velocity_.x * dir > 0.f) a->velocity_.x = 0.f;
        }
        if (approachB > 0.f) {
            pb.x += dir * undo * approachB / total;
            tb.setPosition(pb);
            if (b->velocity_.x * dir < 0.f) b->velocity_.x = 0.f;
        }
        moved = true;
    }
    return moved;
}

void PhysicsSystem::collectTriggerOverlaps() {
    found_.clear();
    const int manifolds = impl_->dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
        Collider* c0 = colliderOf(m->getBody0());
        Collider* c1 = colliderOf(m->getBody1());
        if (!c0 || !c1 || !(c0->isTrigger() || c1->isTrigger())) continue;
        // A manifold may hold points that are still a little apart, so at least one must touch or
        // overlap.
        bool touching = false;
        for (int k = 0; k < m->getNumContacts() && !touching; ++k)
            touching = m->getContactPoint(k).getDistance() <= 0.f;
        if (!touching) continue;
        // Fixes the order within a pair, so the same two colliders compare equal from step to step
        // however Bullet lists them.
        if (c1->creationIndex() < c0->creationIndex()) std::swap(c0, c1);
        found_.push_back({c0, c1, false});
    }
    auto less = [](const Pair& x, const Pair& y) {
        if (x.a->creationIndex() != y.a->creationIndex()) return x.a->creationIndex() < y.a->creationIndex();
        return x.b->creationIndex() < y.b->creationIndex();
    };
    std::sort(found_.begin(), found_.end(), less);
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }),
                 found_.end());

    // Compare with last step's overlaps: new ones enter, kept ones stay, lost ones leave.
    events_.clear();
    std::size_t i = 0, j = 0;
    // Walks both sorted lists together. With P and Q before and Q and R now, P is smaller than Q
    // and exits, Q matches and stays, and R is left over and enters.
    while (i < pairs_.size() || j < found_.size()) {
        if (j == found_.size() || (i < pairs_.size() && less(pairs_[i], found_[j]))) {
            events_.push_back({Event::Exit, pairs_[i].a, pairs_[i].b});
            ++i;
        } else if (i == pairs_.size() || less(found_[j], pairs_[i])) {
            events_.push_back({Event::Enter, found_[j].a, found_[j].b});
            ++j;
        } else {
            found_[j].entered = pairs_[i].entered;
            events_.push_back({Event::Stay, found_[j].a, found_[j].b});
            ++i;
            ++j;
        }
    }
    pairs_.swap(found_);
}

PhysicsSystem::Pair* PhysicsSystem::findPair(const Collider* a, const Collider* b) {
    for (Pair& p : pairs_)
        if (p.a == a && p.b == b) return &p;
    return nullptr;
}

// Sends one event to both objects. Either callback may take a collider out, so bothLive is asked
// again before the second call. Exits skip that test, since a collider that was just removed has
// already lost its system_.
void PhysicsSystem::deliver(const PendingEvent& e) {
    World& world = e.a->gameObject().world();
    auto bothLive = [&] { return e.a->system_ == this && e.b->system_ == this; };
    switch (e.kind) {
    case Event::Enter:
        if (!bothLive()) return;
        // Set before the callbacks, so that a collider removed inside one still causes a leave
        // event.
        if (Pair* p = findPair(e.a, e.b)) p->entered = true;
        world.sendTriggerEnter(e.a->gameObject(), *e.b);
        if (bothLive()) world.sendTriggerEnter(e.b->gameObject(), *e.a);
        break;
    case Event::Stay:
        if (!bothLive()) return;
        world.sendTriggerStay(e.a->gameObject(), *e.b);
        if (bothLive()) world.sendTriggerStay(e.b->gameObject(), *e.a);
        break;
    case Event::Exit:
        // An object on its way out hears nothing more.
        if (!world.isPendingDestroy(&e.a->gameObject())) world.sendTriggerExit(e.a->gameObject(), *e.b);
        if (!world.isPendingDestroy(&e.b->gameObject())) world.sendTriggerExit(e.b->gameObject(), *e.a);
        break;
    }
}

void PhysicsSystem::deliverTriggerEvents() {
    delivering_ = true;
    // Index loop: a callback that frees a collider (never during a step, but to be safe)
    // removes its events from the list.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        PendingEvent e = events_[i];
        deliver(e);
    }
    events_.clear();
    delivering_ = false;
    flushPendingExits();
}

void PhysicsSystem::flushPendingExits() {
    if (pendingExits_.empty()) return;
    // The flag stays set while exits go out, so a removal made in a callback appends to this list
    // instead of starting a nested flush, and the index loop then reaches it.
    bool was = delivering_;
    delivering_ = true;
    for (std::size_t i = 0; i < pendingExits_.size(); ++i) {
        PendingEvent e = pendingExits_[i];
        deliver(e);
    }
    pendingExits_.clear();
    delivering_ = was;
}

void PhysicsSystem::physicsStep() {
    applyFilterChanges();
    integrateVelocities();
    syncColliders();
    detectContacts();
    // Pulling one pair apart can change the contacts of others, so poses and contacts are
    // refreshed after a pass that moved something; the trigger overlaps below thus come from the
    // final positions.
    for (int pass = 0; pass < kSeparationPasses && separateSolidBodies(); ++pass) {
        syncColliders();
        detectContacts();
    }
    // Taken after separation and before the callbacks, so a later change to a body's position, by
    // a callback or between steps, counts as its own move in the next step.
    for (Rigidbody* rb : rigidbodies_) {
        rb->stepStart_ = rb->transform().position();
        rb->hasStepStart_ = true;
    }
    collectTriggerOverlaps();
    deliverTriggerEvents();
}

bool PhysicsSystem::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                            float maxDistance, int layerMask) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused as well.
    if (!(length > 1e-12f) || !(maxDistance > 0.f)) return false;
    if (!std::isfinite(maxDistance)) maxDistance = kFarDistance;
    const glm::vec3 dir = direction / length;
    syncColliders();
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * maxDistance);
    LayerRayCallback callback(from, to, layerMask);
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    hit.collider = colliderOf(callback.m_collisionObject);
    hit.point = toGlm(callback.m_hitPointWorld);
    hit.normal = toGlm(callback.m_hitNormalWorld);
    // The fraction refers to the cast length: 0.25 on a ray of 40 gives 10.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return hit.collider != nullptr;
}

} // namespace engine
