#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent, with the
// world values derived from the parent chain.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local values.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const { return glm::vec3(localToWorldMatrix()[3]); }
    glm::quat rotation() const {
        if (dirty_) updateWorld();
        return worldRotation_;
    }
    glm::vec3 lossyScale() const {
        if (dirty_) updateWorld();
        return worldScale_;
    }
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    const glm::mat4& localToWorldMatrix() const {
        if (dirty_) updateWorld();
        return world_;
    }
    glm::mat4 worldToLocalMatrix() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const;
    void translate(const glm::vec3& delta, bool worldSpace = false);
    void rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name or by path ("Upper_Panel/Pause_Button"), inactive ones included.
    Transform* find(std::string_view path) const;
    Transform* root();
    bool isChildOf(const Transform& other) const;
    std::size_t siblingIndex() const;
    void setAsLastSibling();
    // A number that changes whenever this transform's world values are worked out anew.
    std::uint64_t version() const {
        if (dirty_) updateWorld();
        return version_;
    }
    // A count of the moments any transform's world values went out of date (a transform,
    // and with it its descendants, was changed after its world values were worked out).
    // While it stands still, every transform whose world values were worked out keeps them,
    // and its version() stays as it was.
    static std::uint64_t changeCount();

    // Unity-style rotation from Euler degrees: about Z, then X, then Y.
    static glm::quat eulerToQuat(const glm::vec3& degrees);
    static glm::vec3 quatToEuler(const glm::quat& q);

private:
    friend class World;
    void markDirty();
    void detachFromParent();
    void updateWorld() const;

    GameObject& owner_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // World values, worked out when asked for after a change. A dirty transform has only
    // dirty descendants, so marking stops where it finds one already marked.
    mutable glm::mat4 world_{1.f};
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 worldScale_{1.f};
    mutable bool dirty_ = true;
    mutable std::uint64_t version_ = 0;
};

} // namespace engine
