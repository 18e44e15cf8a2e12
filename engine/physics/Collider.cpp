/*
 * Keeps a Bullet collision object in step with its scene object. Enabling registers the collider
 * with the current physics system, and disabling or destroying it takes it out. Size changes only
 * set a flag; syncPose() later rebuilds the shape or moves the object, and returns early when
 * nothing has changed.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace engine {

namespace {
std::uint64_t g_colliderCounter = 0;

// Bullet divides by the scale; a flattened object keeps a sliver of thickness.
glm::vec3 safeScale(const glm::vec3& s) {
    glm::vec3 a = glm::abs(s);
    // Written as a negated comparison so that NaN, which fails every comparison, is replaced too.
    for (int i = 0; i < 3; ++i)
        if (!(a[i] > 1e-6f) || !std::isfinite(a[i])) a[i] = 1e-6f;
    return a;
}
} // namespace

Collider::Collider() : object_(std::make_unique<btCollisionObject>()), creationIndex_(++g_colliderCounter) {
    // Lets code holding only the Bullet object get back to its collider.
    object_->setUserPointer(this);
    // Bullet reports contacts for the object but does not push it apart from others.
    object_->setCollisionFlags(object_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

Collider::~Collider() {
    if (system_) system_->removeCollider(this, false);
}

void Collider::declareFields(SceneFields& f) {
    f.add("center", center, glm::vec3(0.f));
    bool trigger = trigger_;
    f.add("isTrigger", trigger, false);
    if (f.applying()) setTrigger(trigger);
}

void Collider::onEnable() {
    if (PhysicsSystem* s = PhysicsSystem::current()) s->addCollider(this);
}

void Collider::onDisable() {
    if (system_) system_->removeCollider(this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (system_) system_->refilter(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().getComponentInParent<Rigidbody>();
}

Rigidbody* Collider::cachedRigidbody() const {
    std::uint64_t gen = PhysicsSystem::rigidbodyGeneration();
    if (gen != rigidbodyGeneration_) {
        rigidbodyGeneration_ = gen;
        Rigidbody* rb = attachedRigidbody();
        // A disabled body is cached as none, even if an enabled one sits further up the hierarchy.
        rigidbody_.reset(rb && rb->isActiveAndEnabled() ? rb : nullptr);
    }
    return rigidbody_.get();
}

bool Collider::syncPose() const {
    const Transform& t = transform();
    if (!shapeDirty_ && t.version() == syncedVersion_ && center == syncedCenter_ && shape_) return false;
    glm::vec3 scale = safeScale(t.lossyScale());
    // Bullet shapes are rebuilt for a new size or scale, while a plain move or turn only needs the
    // new pose below.
    if (shapeDirty_ || !shape_ || scale != syncedScale_) {
        std::unique_ptr<btCollisionShape> fresh = makeShape(scale);
        bool inWorld = system_ != nullptr && shape_ != nullptr;
        // The object leaves the world before its shape is swapped and returns with the new pose
        // set. The old shape is freed only after the object points to the new one.
        if (inWorld) system_->detachObject(object_.get());
        object_->setCollisionShape(fresh.get());
        shape_ = std::move(fresh);
        syncedScale_ = scale;
        shapeDirty_ = false;
        btTransform pose(toBt(glm::normalize(t.rotation())), toBt(t.transformPoint(center)));
        object_->setWorldTransform(pose);
        syncedVersion_ = t.version();
        syncedCenter_ = center;
        if (inWorld) system_->attachObject(object_.get());
        return true;
    }
    btTransform pose(toBt(glm::normalize(t.rotation())), toBt(t.transformPoint(center)));
    object_->setWorldTransform(pose);
    syncedVersion_ = t.version();
    syncedCenter_ = center;
    // Stays set to tell the physics system that the broadphase box is behind the pose.
    aabbDirty_ = true;
    return true;
}

Bounds Collider::bounds() const {
    // Must come first: it creates the shape if there is none yet, so bounds work on a collider
    // that was never enabled.
    syncPose();
    btVector3 lo, hi;
    shape_->getAabb(object_->getWorldTransform(), lo, hi);
    Bounds b;
    b.center = (toGlm(lo) + toGlm(hi)) * 0.5f;
    // Extents are half sizes: a box from 1 to 5 on an axis has centre 3 and extent 2.
    b.extents = (toGlm(hi) - toGlm(lo)) * 0.5f;
    return b;
}

glm::vec3 Collider::closestPointOnBounds(const glm::vec3& p) const {
    return bounds().closestPoint(p);
}

} // namespace engine
