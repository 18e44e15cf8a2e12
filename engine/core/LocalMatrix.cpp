#include "engine/core/LocalMatrix.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 LocalMatrix::composeByProducts(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    return glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.f), s);
}

// In the products every entry is one term plus terms multiplied by an exact 0 of the
// identity's. With finite values those add only signed zeros, which leave a non-zero term
// as it is and turn a -0 into +0 where one of them is +0. So with a positive scale the
// rotation's column j times s[j], and the position (an exact zero comes out +0, as p + 0
// gives), are the products' bits, unless an entry of the rotation times its scale is -0.
// A sum of the inputs is finite only when every input is.
glm::mat4 LocalMatrix::compose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    const float sum = p.x + p.y + p.z + q.w + q.x + q.y + q.z + s.x + s.y + s.z;
    if (!std::isfinite(sum) || !(s.x > 0.f) || !(s.y > 0.f) || !(s.z > 0.f))
        return composeByProducts(p, q, s);
    const glm::mat4 r = glm::mat4_cast(q);
    glm::mat4 m;
    for (int j = 0; j < 3; ++j) {
        m[j] = r[j] * s[j];
        for (int i = 0; i < 3; ++i)
            if (m[j][i] == 0.f && std::signbit(m[j][i])) return composeByProducts(p, q, s);
    }
    m[3] = glm::vec4(p.x + 0.f, p.y + 0.f, p.z + 0.f, 1.f);
    return m;
}

} // namespace engine
