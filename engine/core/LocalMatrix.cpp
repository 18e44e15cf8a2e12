#include "engine/core/LocalMatrix.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
// Whether one of the first three columns holds a -0 (a float of the sign bit alone). Most
// matrices a bout works out have exact zeros (joints turning about one axis, objects square
// to the world), nearly all of them +0: telling the two apart by their bits takes a few
// vector compares instead of a test and branch for each entry.
bool hasNegativeZero(const glm::mat4& m) {
#if defined(__SSE2__)
    const __m128i negativeZero = _mm_set1_epi32(std::numeric_limits<std::int32_t>::min());
    auto column = [&](int j) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&m[j][0])), negativeZero);
    };
    return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(column(0), column(1)), column(2))) != 0;
#else
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            if (m[j][i] == 0.f && std::signbit(m[j][i])) return true;
    return false;
#endif
}
} // namespace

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
    const glm::mat3 r = glm::mat3_cast(q);
    glm::mat4 m;
    for (int j = 0; j < 3; ++j)
        m[j] = glm::vec4(r[j] * s[j], 0.f);
    if (hasNegativeZero(m)) return composeByProducts(p, q, s);
    m[3] = glm::vec4(p.x + 0.f, p.y + 0.f, p.z + 0.f, 1.f);
    return m;
}

} // namespace engine
