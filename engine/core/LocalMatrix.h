#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The matrix of a position, rotation and scale: translate(p) * rotate(q) * scale(s), with
// the same bits glm's three products give. Posed bones change every frame and most of a
// frame's transform work is this matrix, so the usual case (finite values, a positive
// scale, no rotation entry that scales to -0) is written out without the products; the
// others, where the products' signed zeros could differ, take the products.
struct LocalMatrix {
    static glm::mat4 compose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s);
    // glm's three products, as a reference.
    static glm::mat4 composeByProducts(const glm::vec3& p, const glm::quat& q, const glm::vec3& s);
};

} // namespace engine
