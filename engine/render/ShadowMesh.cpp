/*
 * Thins a triangle list by snapping vertices to a grid and keeping one vertex per cell. simplify()
 * goes over the triangles twice: first to find the grid's origin, then to swap each corner for its
 * cell's representative and drop triangles that collapse or repeat. cellFor() turns the world cell
 * size into the mesh units that simplify() expects.
 */
#include "engine/render/ShadowMesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

// 21 bits a coordinate: cells up to two million across, far beyond any real mesh.
constexpr std::int64_t kCellRange = std::int64_t(1) << 21;

// Three cell numbers of 21 bits fill 63 bits of the key, x highest. With cell 0.5 and origin 0,
// the point (1.2, 0.3, 0) is in cell (2, 0, 0). The clamp keeps a number from spilling into its
// neighbour's bits.
std::uint64_t cellKey(const glm::vec3& p, const glm::vec3& origin, float cell) {
    std::uint64_t key = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto c = static_cast<std::int64_t>(std::floor((p[axis] - origin[axis]) / cell));
        key = (key << 21) | static_cast<std::uint64_t>(std::clamp<std::int64_t>(c, 0, kCellRange - 1));
    }
    return key;
}

struct TriangleHash {
    std::size_t operator()(const glm::uvec3& t) const {
        std::uint64_t h = t.x;
        h = h * 0x9E3779B97F4A7C15ull ^ t.y;
        h = h * 0x9E3779B97F4A7C15ull ^ t.z;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

} // namespace

// Dividing by the scale keeps the cell 0.08 units wide in the world: at scale 2 it is 0.04 in the
// mesh.
float ShadowMesh::cellFor(float worldScale) {
    return worldScale > 0.f && std::isfinite(worldScale) ? kCellSize / worldScale : 0.f;
}

std::vector<std::uint32_t> ShadowMesh::simplify(const std::vector<glm::vec3>& positions,
                                                const std::vector<std::uint32_t>& indices, float cell) {
    const std::size_t n = positions.size();
    std::vector<std::uint32_t> out;
    out.reserve(indices.size());
    auto valid = [&](std::size_t t) { return indices[t] < n && indices[t + 1] < n && indices[t + 2] < n; };
    // The negated comparison sends NaN here too, along with zero and negative cells.
    if (!(cell > 0.f) || !std::isfinite(cell)) {
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
            if (valid(t)) out.insert(out.end(), {indices[t], indices[t + 1], indices[t + 2]});
        return out;
    }

    // The grid starts at the lowest corner of the vertices in use.
    glm::vec3 origin(INFINITY);
    // If no triangle is valid the origin stays infinite, but then the main loop skips them all and
    // never uses it.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
        if (valid(t))
            for (int k = 0; k < 3; ++k)
                origin = glm::min(origin, positions[indices[t + static_cast<std::size_t>(k)]]);

    constexpr std::uint32_t kUnset = ~0u;
    std::vector<std::uint32_t> remap(n, kUnset);
    std::unordered_map<std::uint64_t, std::uint32_t> cells;
    auto representative = [&](std::uint32_t v) {
        if (remap[v] == kUnset)
            remap[v] = cells.try_emplace(cellKey(positions[v], origin, cell), v).first->second;
        return remap[v];
    };
    std::unordered_set<glm::uvec3, TriangleHash> seen;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (!valid(t)) continue;
        const glm::uvec3 tri(representative(indices[t]), representative(indices[t + 1]),
                             representative(indices[t + 2]));
        if (tri.x == tri.y || tri.y == tri.z || tri.x == tri.z) continue; // collapsed
        // A triangle merged onto one already kept is drawn once; turned the other way it
        // faces the other side and stays (the shadow leaves out faces turned from the light).
        const std::uint32_t low = std::min({tri.x, tri.y, tri.z});
        // Starting at the lowest corner without changing the turn gives equal triangles equal
        // keys: (7, 2, 5) becomes (2, 5, 7), while its reverse (5, 2, 7) becomes (2, 7, 5).
        const glm::uvec3 key = low == tri.x   ? tri
                               : low == tri.y ? glm::uvec3(tri.y, tri.z, tri.x)
                                              : glm::uvec3(tri.z, tri.x, tri.y);
        if (!seen.insert(key).second) continue;
        out.insert(out.end(), {tri.x, tri.y, tri.z});
    }
    return out;
}

} // namespace engine
