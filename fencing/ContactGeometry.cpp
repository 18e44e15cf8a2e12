/*
 * Answers distance, overlap and containment questions for capsules by reducing them to closest
 * points on segments, and builds a rotation about a point. The functions keep no state.
 */
#include "fencing/ContactGeometry.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

glm::vec3 ContactGeometry::closestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of almost no length counts as the point `a`, which avoids dividing by zero.
    // Otherwise the projection is clamped to the ends: on a segment from x = 0 to 2, a point at x
    // = 3 gives 1.5, clamped to 1, hence `b`.
    if (len2 < 1e-12f) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
}

float ContactGeometry::closestBetweenSegments(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                                              const glm::vec3& q1, glm::vec3& p, glm::vec3& q) {
    const glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.f, t = 0.f;
    if (a < 1e-12f && e < 1e-12f) {
        s = t = 0.f;
    } else if (a < 1e-12f) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = glm::dot(d1, r);
        if (e < 1e-12f) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            // For parallel segments the denominator vanishes, so s starts at 0 and t is derived
            // from it.
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // Once t is held at an end of the second segment, the earlier s no longer fits and is
            // recomputed for that end point.
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    p = p0 + d1 * s;
    q = q0 + d2 * t;
    return glm::length(p - q);
}

float ContactGeometry::overlap(const Capsule& x, const Capsule& y) {
    glm::vec3 p, q;
    const float d = closestBetweenSegments(x.a, x.b, y.a, y.b, p, q);
    // Radii 0.14 and 0.06 with the segments 0.15 apart overlap by 0.05.
    return std::max(0.f, x.radius + y.radius - d);
}

bool ContactGeometry::inside(const glm::vec3& p, const Capsule& c) {
    // The comparison is strict, so a point exactly on the surface is outside.
    return glm::length(p - closestOnSegment(p, c.a, c.b)) < c.radius;
}

glm::mat4 ContactGeometry::turnAbout(const glm::vec3& pivot, const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    // A direction without length defines no turn, so the result is the identity.
    if (lf < 1e-6f || lt < 1e-6f) return glm::mat4(1.f);
    const glm::quat q(from / lf, to / lt);
    return glm::translate(glm::mat4(1.f), pivot) * glm::mat4_cast(q) * glm::translate(glm::mat4(1.f), -pivot);
}
