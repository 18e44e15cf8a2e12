/*
 * Turns a row of elliptical cross-sections into a skinned triangle mesh. tube() runs the full
 * path: refine() inserts smooth in-between rings, rounded() adds shrinking rings as domes, and
 * loft() joins them into faces with normals, UVs and bone weights. Geometry is appended to the
 * given primitive, so several parts can share one. Indices are 16-bit, which limits the size of a
 * primitive.
 */
#include "MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace assetgen {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Callers need not care about winding: the order is swapped when the face normal points towards
// the inside point.
void addTriangle(Primitive& prim, std::uint16_t a, std::uint16_t b, std::uint16_t c,
                 const glm::vec3& inside) {
    const glm::vec3& pa = prim.vertices[a].position;
    const glm::vec3& pb = prim.vertices[b].position;
    const glm::vec3& pc = prim.vertices[c].position;
    const glm::vec3 n = glm::cross(pb - pa, pc - pa);
    const glm::vec3 centroid = (pa + pb + pc) / 3.0f;
    if (glm::dot(n, centroid - inside) < 0) std::swap(b, c); // faces point away from the part's axis
    prim.indices.insert(prim.indices.end(), {a, b, c});
}
} // namespace

// Keeps the four strongest bones and rescales them to a sum of 1. Five weights of 0.2 leave four
// that add up to 0.8, so each becomes 0.25. Unused slots stay at joint 0 with weight 0, and a ring
// without positive weight throws.
void MeshBuilder::setWeights(Vertex& v, const std::vector<std::pair<int, float>>& weights) {
    std::vector<std::pair<int, float>> w = weights;
    std::sort(w.begin(), w.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    if (w.size() > 4) w.resize(4);
    float sum = 0;
    for (const auto& e : w)
        sum += e.second;
    if (w.empty() || sum <= 0) throw std::invalid_argument("ring without bone weights");
    v.joints = {0, 0, 0, 0};
    v.weights = {0, 0, 0, 0};
    for (std::size_t i = 0; i < w.size(); ++i) {
        v.joints[i] = static_cast<std::uint16_t>(w[i].first);
        v.weights[i] = w[i].second / sum;
    }
}

// Neighbouring centres must differ and front must not run parallel to the axis, or the ring frames
// cannot be normalized.
void MeshBuilder::loft(Primitive& prim, const std::vector<Ring>& rings, int sides, const glm::vec3& front,
                       const UvRect& uv, bool capStart, bool capEnd) {
    if (rings.size() < 2) throw std::invalid_argument("a loft needs two rings");
    const std::size_t first = prim.vertices.size();
    const std::size_t count = rings.size();
    const std::size_t perRing = static_cast<std::size_t>(sides) + 1; // seam vertex repeated for the UVs
    // Room for both caps is counted even if they are not wanted. Ten rings with 12 sides need 130
    // side vertices plus 28 for the caps.
    if (first + count * perRing + 2 * perRing + 2 > 65535)
        throw std::length_error("primitive too large for 16-bit indices");

    // Ring frames and the v coordinate by length along the centres.
    std::vector<glm::vec3> axes(count);
    std::vector<float> along(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        // The axis at a ring runs from the previous centre to the next, which tilts rings evenly
        // through a bend. End rings use their only neighbour.
        const glm::vec3 a = rings[std::min(i + 1, count - 1)].center - rings[i == 0 ? 0 : i - 1].center;
        axes[i] = glm::normalize(a);
        if (i > 0) along[i] = along[i - 1] + glm::length(rings[i].center - rings[i - 1].center);
    }
    const float total = std::max(along.back(), 1e-6f);

    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 a = axes[i];
        glm::vec3 f = front - glm::dot(front, a) * a;
        f = glm::normalize(f);
        const glm::vec3 s = glm::cross(f, a);
        for (std::size_t j = 0; j < perRing; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(sides);
            const float th = kTwoPi * u;
            Vertex v;
            // The angle starts opposite front, so the UV seam lies at the back and u = 0.5 faces
            // front.
            v.position =
                rings[i].center + rings[i].side * std::sin(th) * s - rings[i].depth * std::cos(th) * f;
            v.uv = {uv.min.x + (uv.max.x - uv.min.x) * u,
                    uv.min.y + (uv.max.y - uv.min.y) * (along[i] / total)};
            setWeights(v, rings[i].weights);
            prim.vertices.push_back(v);
        }
    }
    const std::size_t sideIndexStart = prim.indices.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const glm::vec3 inside = 0.5f * (rings[i].center + rings[i + 1].center);
        for (std::size_t j = 0; j < static_cast<std::size_t>(sides); ++j) {
            const auto a = static_cast<std::uint16_t>(first + i * perRing + j);
            // No wrap-around is needed: the last side ends on the repeated seam vertex.
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(a + perRing);
            const auto d = static_cast<std::uint16_t>(c + 1);
            addTriangle(prim, a, b, d, inside);
            addTriangle(prim, a, d, c, inside);
        }
    }
    // Smooth normals over the side faces, shared across the UV seam.
    std::vector<glm::vec3> acc(prim.vertices.size() - first, glm::vec3(0.0f));
    // The cross products are not normalized, so larger faces weigh more. Starting at
    // sideIndexStart leaves out parts added to the primitive earlier.
    for (std::size_t k = sideIndexStart; k < prim.indices.size(); k += 3) {
        const std::uint16_t ia = prim.indices[k], ib = prim.indices[k + 1], ic = prim.indices[k + 2];
        const glm::vec3 n = glm::cross(prim.vertices[ib].position - prim.vertices[ia].position,
                                       prim.vertices[ic].position - prim.vertices[ia].position);
        for (const std::uint16_t idx : {ia, ib, ic})
            acc[idx - first] += n;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The first and last vertex of a ring share one position but each saw only the faces on
        // its own side. Giving both the sum hides the seam in the shading.
        glm::vec3& seamA = acc[i * perRing];
        glm::vec3& seamB = acc[i * perRing + static_cast<std::size_t>(sides)];
        const glm::vec3 sum = seamA + seamB;
        seamA = sum;
        seamB = sum;
    }
    for (std::size_t k = 0; k < acc.size(); ++k) {
        Vertex& v = prim.vertices[first + k];
        const std::size_t ring = k / perRing;
        const glm::vec3 radial = v.position - rings[ring].center;
        // Where the faces cancel out or have no area, the direction from the ring centre is used.
        // The tiny upward term keeps it from being zero.
        v.normal = glm::length(acc[k]) > 1e-12f ? glm::normalize(acc[k])
                                                : glm::normalize(radial + glm::vec3(0, 1e-6f, 0));
    }

    // Closes an end with a fan around a new centre vertex. The ring is duplicated because the cap
    // needs flat normals while the side keeps its smooth ones. This runs after the smoothing, so
    // caps do not affect it.
    auto cap = [&](std::size_t ring, bool atStart) {
        const glm::vec3 n = atStart ? -axes[ring] : axes[ring];
        const std::size_t centre = prim.vertices.size();
        Vertex c;
        c.position = rings[ring].center;
        c.normal = n;
        c.uv = {0.5f * (uv.min.x + uv.max.x), atStart ? uv.min.y : uv.max.y};
        setWeights(c, rings[ring].weights);
        prim.vertices.push_back(c);
        for (std::size_t j = 0; j < perRing; ++j) {
            // Taken by value, since push_back may move the vertex storage.
            Vertex v = prim.vertices[first + ring * perRing + j];
            v.normal = n;
            prim.vertices.push_back(v);
        }
        // All cap vertices lie around the ring centre, so a point one unit behind it tells
        // addTriangle which way is out.
        const glm::vec3 inside = rings[ring].center - n;
        for (std::size_t j = 0; j < static_cast<std::size_t>(sides); ++j) {
            addTriangle(prim, static_cast<std::uint16_t>(centre), static_cast<std::uint16_t>(centre + 1 + j),
                        static_cast<std::uint16_t>(centre + 2 + j), inside);
        }
    };
    if (capStart) cap(0, true);
    if (capEnd) cap(count - 1, false);
}

namespace {
using Weights = std::vector<std::pair<int, float>>;

// Mixes over the union of both bone sets: bone 3 alone blended with bone 4 alone at t = 0.25 gives
// 0.75 and 0.25. Dropping tiny shares may leave the sum below 1, which setWeights evens out later.
Weights blendWeights(const Weights& a, const Weights& b, float t) {
    std::map<int, float> sum;
    for (const auto& [bone, w] : a)
        sum[bone] += (1.0f - t) * w;
    for (const auto& [bone, w] : b)
        sum[bone] += t * w;
    Weights out;
    for (const auto& [bone, w] : sum) {
        if (w > 1e-4f) out.emplace_back(bone, w);
    }
    return out;
}

// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the slopes.
template <class T> T catmullRom(const T& p0, const T& p1, const T& p2, const T& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}
} // namespace

// The given rings are all kept, with new ones in between. At the ends the missing neighbour is
// replaced by the end ring itself. Fewer than two rings or a spacing of zero or less returns the
// input unchanged.
std::vector<Ring> MeshBuilder::refine(const std::vector<Ring>& keys, float spacing) {
    if (keys.size() < 2 || spacing <= 0) return keys;
    std::vector<Ring> out;
    const std::size_t n = keys.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Ring& r0 = keys[i == 0 ? 0 : i - 1];
        const Ring& r1 = keys[i];
        const Ring& r2 = keys[i + 1];
        const Ring& r3 = keys[std::min(i + 2, n - 1)];
        const float length = glm::length(r2.center - r1.center);
        // Rounding up keeps the straight distance per step within the spacing: centres 0.25 apart
        // at a spacing of 0.1 give 3 steps, so two new rings.
        const int steps = std::max(1, static_cast<int>(std::ceil(length / spacing)));
        out.push_back(r1);
        for (int k = 1; k < steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            Ring r;
            r.center = catmullRom(r0.center, r1.center, r2.center, r3.center, t);
            // Sizes never overshoot below the smaller of the two keys they lie between.
            const float lo = 0.8f * std::min(r1.side, r2.side), loDepth = 0.8f * std::min(r1.depth, r2.depth);
            // The spline can dip below both keys, so the size is held at 80% of the smaller one:
            // between 0.05 and 0.04 it stays at 0.032 or more.
            r.side = std::max(lo, catmullRom(r0.side, r1.side, r2.side, r3.side, t));
            r.depth = std::max(loDepth, catmullRom(r0.depth, r1.depth, r2.depth, r3.depth, t));
            r.weights = blendWeights(r1.weights, r2.weights, t);
            out.push_back(r);
        }
    }
    out.push_back(keys.back());
    return out;
}

// Adds the domes beyond the end rings, so the shape grows longer by almost the dome height. A
// height of zero or less uses the smaller radius of the end ring.
std::vector<Ring> MeshBuilder::rounded(std::vector<Ring> rings, bool atStart, bool atEnd, float height) {
    if (rings.size() < 2) throw std::invalid_argument("a rounded end needs two rings");
    // The angles stop short of 90 degrees so that the last ring keeps some width, about 7% of the
    // end ring; the cap in loft closes the rest.
    constexpr float kDegrees[] = {25.0f, 45.0f, 62.0f, 76.0f, 86.0f};
    auto dome = [&](const Ring& end, const Ring& inner) {
        const glm::vec3 axis = glm::normalize(end.center - inner.center);
        const float h = height > 0 ? height : std::min(end.side, end.depth);
        std::vector<Ring> extra;
        for (const float deg : kDegrees) {
            const float a = glm::radians(deg);
            Ring r = end;
            r.center = end.center + axis * (h * std::sin(a));
            r.side = end.side * std::cos(a);
            r.depth = end.depth * std::cos(a);
            extra.push_back(r);
        }
        return extra;
    };
    if (atEnd) {
        const std::vector<Ring> extra = dome(rings.back(), rings[rings.size() - 2]);
        rings.insert(rings.end(), extra.begin(), extra.end());
    }
    if (atStart) {
        std::vector<Ring> extra = dome(rings.front(), rings[1]);
        // The dome is built outwards from the end, but at the start the outermost ring has to come
        // first.
        std::reverse(extra.begin(), extra.end());
        rings.insert(rings.begin(), extra.begin(), extra.end());
    }
    return rings;
}

void MeshBuilder::tube(Primitive& prim, const std::vector<Ring>& keys, int sides, const glm::vec3& front,
                       const UvRect& uv, bool roundStart, bool roundEnd, float spacing, float domeHeight) {
    std::vector<Ring> rings = refine(keys, spacing);
    if (roundStart || roundEnd) rings = rounded(std::move(rings), roundStart, roundEnd, domeHeight);
    // Only rounded ends get a cap; an end that is not rounded stays open.
    loft(prim, rings, sides, front, uv, roundStart, roundEnd);
}

} // namespace assetgen
