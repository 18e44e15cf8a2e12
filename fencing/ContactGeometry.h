#pragma once

#include <glm/glm.hpp>

// Small geometry of bodies and blades: capsules as segments with a radius.
class ContactGeometry {
public:
    struct Capsule {
        glm::vec3 a{0.f}, b{0.f};
        float radius = 0.f;
    };

    // The closest point to `p` on the segment a-b.
    static glm::vec3 closestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
    // The closest points of two segments (p on p0-p1, q on q0-q1); their distance.
    static float closestBetweenSegments(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                                        const glm::vec3& q1, glm::vec3& p, glm::vec3& q);
    // How far two capsules overlap (0 when they are apart or touch).
    static float overlap(const Capsule& x, const Capsule& y);
    static bool inside(const glm::vec3& p, const Capsule& c);
    // The rotation about `pivot` that turns direction `from` into `to`, as a world matrix.
    static glm::mat4 turnAbout(const glm::vec3& pivot, const glm::vec3& from, const glm::vec3& to);
};
