/*
 * Keeps the local position, rotation and scale as the primary values and derives the world ones
 * lazily. A change marks the transform and its descendants dirty; the next world read goes up the
 * parent chain, recomputes what is dirty and stamps a new version. The world-space setters convert
 * their value through the parent and end in the local setters. Re-parenting keeps either the local
 * values or the world values, which it reads before the links change.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/LocalMatrix.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
// Shared by all transforms, so two recomputations never get the same stamp, not even on different
// transforms.
std::uint64_t g_versionCounter = 1;
std::uint64_t g_changeCounter = 0;
} // namespace

std::uint64_t Transform::changeCount() {
    return g_changeCounter;
}

void Transform::markDirty() {
    if (dirty_) return;
    dirty_ = true;
    // Counts every transform that turns dirty: moving a clean parent with two clean children adds
    // 3.
    ++g_changeCounter;
    for (Transform* c : children_)
        c->markDirty();
}

void Transform::updateWorld() const {
    if (!dirty_) return;
    const glm::mat4 local = LocalMatrix::compose(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // The parent must be up to date before its matrix is read. This also keeps the rule that a
        // clean transform has no dirty ancestor.
        parent_->updateWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        // Multiplied per axis without regard to rotation, so under a rotated, unevenly scaled
        // parent this is not the exact scale held in world_.
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
    version_ = ++g_versionCounter;
}

// A value written again as it was leaves the world matrices (and their version) alone.
void Transform::setLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const glm::quat& q) {
    // Compared after normalising, as the stored value is. q and -q turn things alike but still
    // count as a change.
    const glm::quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    markDirty();
}

glm::quat Transform::eulerToQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::quatToEuler(const glm::quat& q) {
    // Inverse of eulerToQuat (Y * X * Z order).
    glm::mat3 m = glm::mat3_cast(q);
    // In the Y * X * Z product, m[2][1] is -sin(x). Rounding can push it just past 1, where asin
    // gives NaN, hence the clamp.
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, Y and Z turn about the same line, so the whole turn goes
        // into y: (90, 50, 20) comes back as (90, 30, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings -90 to 270. A tiny negative angle can round up to exactly 360 here, which the
        // next test turns into 0.
        if (deg[i] < 0.f) deg[i] += 360.f;
        if (deg[i] >= 360.f) deg[i] -= 360.f;
    }
    return deg;
}

glm::vec3 Transform::localEulerAngles() const {
    return quatToEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    setLocalRotation(eulerToQuat(degrees));
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

void Transform::setPosition(const glm::vec3& p) {
    if (parent_)
        setLocalPosition(glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.f)));
    else
        setLocalPosition(p);
}

void Transform::setRotation(const glm::quat& q) {
    if (parent_)
        setLocalRotation(glm::inverse(parent_->rotation()) * q);
    else
        setLocalRotation(q);
}

glm::vec3 Transform::eulerAngles() const {
    return quatToEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(eulerToQuat(degrees));
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}
// Uses the rotation only, so position and scale have no effect and the length is kept, unlike in
// transformPoint.
glm::vec3 Transform::transformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

// A local delta is turned but not scaled: for an object turned 90 degrees about Y, (0, 0, 1) moves
// it by (1, 0, 0) in the world.
void Transform::translate(const glm::vec3& delta, bool worldSpace) {
    if (worldSpace)
        setPosition(position() + delta);
    else
        setPosition(position() + transformDirection(delta));
}

void Transform::rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat r = eulerToQuat(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace)
        setRotation(r * rotation());
    else
        setLocalRotation(localRotation_ * r);
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // Looking almost along the up vector would make the cross product vanish and its normalisation
    // NaN. With the default up and a target straight overhead, +Z takes its place.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // The forward axis is +Z.
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 realUp = glm::cross(dir, right);
    glm::mat3 m(right, realUp, dir);
    setRotation(glm::quat_cast(m));
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->isChildOf(*this))) return; // no cycles
    // Read before the links change, since these values come from the old parent. The reads also
    // leave this transform clean, so the markDirty below takes effect.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    bool wasActive = owner_.activeInHierarchy();
    bool wasRoot = parent_ == nullptr;
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (wasRoot != (parent_ == nullptr)) owner_.world().setRoot(owner_, parent_ == nullptr);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(wp, 1.f));
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            glm::vec3 ps = parent_->lossyScale();
            // Undoes the per-axis product of updateWorld: a world scale of 2 under a parent scale
            // of 4 gives 0.5. A zero parent axis keeps the world value instead of dividing by
            // zero.
            localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                    ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    markDirty();
    owner_.onParentChanged(wasActive);
}

Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty segments are skipped, so "a//b" reads as "a/b", and an empty path gives this
        // transform itself.
        if (seg.empty()) continue;
        const Transform* next = nullptr;
        // Takes the first match and never comes back to try a later sibling of the same name.
        for (Transform* c : cur->children_) {
            if (c->owner_.name() == seg && !c->owner_.isDestroyed()) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<std::size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Only the order among siblings changes, so no world value goes out of date; a root is left as it
// is.
void Transform::setAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    sib.push_back(this);
}

} // namespace engine
