/*
 * Converts between glm and Bullet types by copying components, with no change of axes or units.
 */
#pragma once

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline btVector3 toBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 toGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
// Bullet's constructor takes w last, unlike glm's, which takes it first.
inline btQuaternion toBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

} // namespace engine
