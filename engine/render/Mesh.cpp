/*
 * Holds the geometry side of meshes: computing bounds and normals, repairing inconsistent arrays,
 * merging one mesh into another and generating the primitive shapes. The vertex arrays run in
 * parallel, one entry per vertex, and indices refers to them in groups of three. The generators
 * add vertices with the right normals through vertex(), quad(), lathe() and cap(), then call
 * finish(), which fixes the winding and updates the bounds. primitive() builds each named shape
 * once and shares it.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace engine {

// push() skips handles without a name or context, so a mesh that was never uploaded queues
// nothing.
Mesh::~Mesh() {
    GpuReleaseQueue::push(GpuReleaseQueue::Kind::VertexArray, gpuVao);
    GpuReleaseQueue::push(GpuReleaseQueue::Kind::Buffer, gpuVbo);
    GpuReleaseQueue::push(GpuReleaseQueue::Kind::Buffer, gpuIbo);
    GpuReleaseQueue::push(GpuReleaseQueue::Kind::VertexArray, gpuShadowVao);
    GpuReleaseQueue::push(GpuReleaseQueue::Kind::Buffer, gpuShadowIbo);
}

// A mesh without a submesh list counts as a single submesh, number 0, that spans all indices.
SubMesh Mesh::submesh(std::size_t index) const {
    if (submeshes.empty())
        return index == 0 ? SubMesh{0, static_cast<std::uint32_t>(indices.size())} : SubMesh{};
    return index < submeshes.size() ? submeshes[index] : SubMesh{};
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // The limits start inverted so that the first point sets both. An x range of -1 to 3 gives
    // centre 1 and extent 2.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more in the vertex normal.
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // A vertex used by no triangle, or only by degenerate ones, has a zero sum and gets an
        // upward normal.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    markChanged();
}

// Repairs the arrays in place and returns false when something inconsistent had to be changed. The
// normals come before the index check, which is why recalculateNormals() tests the indices itself.
bool Mesh::validate() {
    bool ok = true;
    const std::size_t n = positions.size();
    if (normals.size() != n) {
        ok = false;
        recalculateNormals();
    }
    if (uv0.size() != n) {
        // Having no texture coordinates at all is allowed and filled with zeros; a wrong number of
        // them counts as an error.
        ok = ok && uv0.empty();
        uv0.resize(n, glm::vec2(0.f));
    }
    if (!joints.empty() || !weights.empty()) {
        // Skinning needs both a joint and a weight entry for each vertex, so if either count is
        // off, both arrays are dropped and the mesh becomes unskinned.
        if (joints.size() != n || weights.size() != n) {
            ok = false;
            joints.clear();
            weights.clear();
        }
    }
    // A trailing incomplete triangle is cut off: 8 indices become 6.
    std::size_t whole = indices.size() - indices.size() % 3;
    if (whole != indices.size()) {
        ok = false;
        indices.resize(whole);
    }
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) {
            ok = false;
            // Collapsing the triangle instead of erasing it keeps later indices in place, so the
            // submesh ranges still match. Without vertices even index 0 is invalid, so all indices
            // go.
            indices[i] = indices[i + 1] = indices[i + 2] = 0; // degenerate: draws nothing
            if (n == 0) {
                indices.clear();
                break;
            }
        }
    }
    const auto total = static_cast<std::uint32_t>(indices.size());
    for (auto& s : submeshes) {
        // Comparing with total - indexStart avoids a 32-bit overflow of start plus count. With 12
        // indices, a range starting at 9 with count 6 is cut to count 3.
        if (s.indexStart > total || s.indexCount > total - s.indexStart) {
            ok = false;
            s.indexStart = std::min(s.indexStart, total);
            s.indexCount = std::min(s.indexCount, total - s.indexStart);
        }
    }
    recalculateBounds();
    markChanged();
    return ok;
}

void Mesh::append(const Mesh& other, const glm::mat4& matrix) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to the surface when the matrix scales the
    // axes unequally.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
    // A negative determinant means the matrix mirrors, which reverses the winding; swapping two
    // corners below turns the fronts outward again.
    const bool mirrored = glm::determinant(glm::mat3(matrix)) < 0.f;
    // Geometry that was so far the implicit single submesh must be written down as one, since
    // submesh() stops assuming it once the list has an entry.
    if (submeshes.empty() && !indices.empty())
        submeshes.push_back({0, static_cast<std::uint32_t>(indices.size())});
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(matrix * glm::vec4(other.positions[i], 1.f)));
        glm::vec3 nn = i < other.normals.size() ? normalMatrix * other.normals[i] : glm::vec3(0, 1, 0);
        float len = glm::length(nn);
        normals.push_back(len > 1e-12f ? nn / len : glm::vec3(0, 1, 0));
        uv0.push_back(i < other.uv0.size() ? other.uv0[i] : glm::vec2(0.f));
    }
    // The appended vertices bring no skinning data, so the merged mesh is made unskinned rather
    // than left with arrays shorter than positions.
    joints.clear();
    weights.clear();
    SubMesh s{static_cast<std::uint32_t>(indices.size()), 0};
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        std::uint32_t a = other.indices[i], b = other.indices[i + 1], c = other.indices[i + 2];
        // Indices are tested against the other mesh's own vertices, before the offset is added:
        // with base 24, its index 5 becomes 29.
        if (a >= other.positions.size() || b >= other.positions.size() || c >= other.positions.size())
            continue;
        if (mirrored) std::swap(b, c);
        indices.push_back(base + a);
        indices.push_back(base + b);
        indices.push_back(base + c);
        s.indexCount += 3;
    }
    // Added even when no triangle was copied, so each append() yields exactly one new submesh.
    submeshes.push_back(s);
    recalculateBounds();
    markChanged();
}

namespace {

constexpr float kPi = glm::pi<float>();

// Turns every triangle so that its front (counter-clockwise) side faces along its
// vertices' normals: the generators below only need to get the normals right.
void orientTriangles(Mesh& m) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        auto& a = m.indices[i];
        auto& b = m.indices[i + 1];
        auto& c = m.indices[i + 2];
        // a, b and c refer into the index array, so the swap rewrites the triangle itself. A
        // negative dot product means the front side points against the summed normals.
        glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::dot(face, n) < 0.f) std::swap(b, c);
    }
}

// Has to come last in a generator, as it works on the complete set of vertices and triangles.
void finish(Mesh& m) {
    orientTriangles(m);
    m.recalculateBounds();
    m.markChanged();
}

// Grows the three arrays together so they stay equally long, and returns the new vertex's index
// for building triangles.
std::uint32_t vertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uv0.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// The corners must follow one another around the edge, because the split runs along the a-c
// diagonal.
void quad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A grid of rings x segments around the Y axis; profile(t) gives (radius, y, normal
// radial part, normal y) for t in [0, 1] from bottom to top.
template <class Profile> void lathe(Mesh& m, int segments, int rows, Profile profile, float v0, float v1) {
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (int r = 0; r <= rows; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rows);
        glm::vec4 pr = profile(t);
        // The last column repeats the first position with u = 1, so the texture ends at the seam
        // instead of running backwards across it; 12 segments need 13 columns.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float ang = u * 2.f * kPi;
            glm::vec3 dir(std::sin(ang), 0.f, std::cos(ang));
            glm::vec3 n = glm::normalize(glm::vec3(dir.x * pr.z, pr.w, dir.z * pr.z));
            vertex(m, glm::vec3(dir.x * pr.x, pr.y, dir.z * pr.x), n, {u, v0 + (v1 - v0) * t});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // a is the cell's lower corner and a + stride the one above it. With 4 segments the
            // stride is 5, so row 1, segment 2 joins 7, 8, 13 and 12, counted from first.
            std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            quad(m, a, a + 1, a + 1 + stride, a + stride);
        }
}

// A fan around a centre vertex. The rim has its own vertices because its normals point along Y,
// unlike those of the side wall; the same index order serves both ends, since finish() turns the
// triangles.
void cap(Mesh& m, int segments, float radius, float y, float ny) {
    std::uint32_t centre = vertex(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float ang = static_cast<float>(s) / static_cast<float>(segments) * 2.f * kPi;
        vertex(m, {std::sin(ang) * radius, y, std::cos(ang) * radius}, {0, ny, 0},
               {0.5f + 0.5f * std::sin(ang), 0.5f + 0.5f * std::cos(ang)});
    }
    for (int s = 0; s < segments; ++s)
        m.indices.insert(m.indices.end(), {centre, first + static_cast<std::uint32_t>(s),
                                           first + static_cast<std::uint32_t>(s) + 1});
}

} // namespace

// Each face has four vertices of its own, 24 in all, so that the normals stay flat and edges stay
// sharp.
std::shared_ptr<Mesh> Mesh::createCube(float size) {
    auto m = std::make_shared<Mesh>("cube");
    const float h = size * 0.5f;
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : axes) {
        // u must not be parallel to the face normal, or the cross product for v would vanish; the
        // top and bottom faces therefore use X instead of Y.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        std::uint32_t a = vertex(*m, (n - u - v) * h, n, {0, 0});
        std::uint32_t b = vertex(*m, (n + u - v) * h, n, {1, 0});
        std::uint32_t c = vertex(*m, (n + u + v) * h, n, {1, 1});
        std::uint32_t d = vertex(*m, (n - u + v) * h, n, {0, 1});
        quad(*m, a, b, c, d);
    }
    finish(*m);
    return m;
}

std::shared_ptr<Mesh> Mesh::createSphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>("sphere");
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    lathe(
        *m, segments, rings,
        [radius](float t) {
            // phi is the latitude, from -90 degrees at the bottom pole to +90 at the top. Its
            // cosine and sine also form the unit normal, so the radius scales only the position.
            float phi = -kPi * 0.5f + t * kPi;
            return glm::vec4(std::cos(phi) * radius, std::sin(phi) * radius, std::cos(phi), std::sin(phi));
        },
        0.f, 1.f);
    finish(*m);
    return m;
}

std::shared_ptr<Mesh> Mesh::createCylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("cylinder");
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // One row is enough for the straight wall, whose normals are horizontal; the caps are added
    // separately.
    lathe(
        *m, segments, 1, [radius, h](float t) { return glm::vec4(radius, -h + t * 2.f * h, 1.f, 0.f); }, 0.f,
        1.f);
    cap(*m, segments, radius, h, 1.f);
    cap(*m, segments, radius, -h, -1.f);
    finish(*m);
    return m;
}

// height includes both round ends: radius 0.5 and height 2 leave a straight part of 1. If height
// is less than twice the radius, the straight part is zero and a sphere remains.
std::shared_ptr<Mesh> Mesh::createCapsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>("capsule");
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    const float half = std::max(height * 0.5f - radius, 0.f); // half the straight part
    // Bottom hemisphere, straight part, top hemisphere as one profile.
    const int rows = rings * 2 + 1;
    lathe(
        *m, segments, rows,
        [radius, half, rings, rows](float t) {
            // Rounding recovers the exact row from t. With 4 rings there are 9 rows: steps 0 to 4
            // form the bottom half and 5 to 9 the top. Steps 4 and 5 are both equators, and the
            // straight part spans the gap between them.
            int r = static_cast<int>(std::lround(t * static_cast<float>(rows)));
            float phi;
            float y;
            if (r <= rings) {
                phi = -kPi * 0.5f + static_cast<float>(r) / static_cast<float>(rings) * kPi * 0.5f;
                y = -half + std::sin(phi) * radius;
            } else {
                phi = static_cast<float>(r - rings - 1) / static_cast<float>(rings) * kPi * 0.5f;
                y = half + std::sin(phi) * radius;
            }
            return glm::vec4(std::cos(phi) * radius, y, std::cos(phi), std::sin(phi));
        },
        0.f, 1.f);
    finish(*m);
    return m;
}

// Centred on the origin and facing up; 2 divisions give 9 vertices and 8 triangles.
std::shared_ptr<Mesh> Mesh::createPlane(float size, int divisions) {
    auto m = std::make_shared<Mesh>("plane");
    divisions = std::max(divisions, 1);
    const float h = size * 0.5f;
    for (int z = 0; z <= divisions; ++z)
        for (int x = 0; x <= divisions; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(divisions);
            float v = static_cast<float>(z) / static_cast<float>(divisions);
            vertex(*m, {-h + u * size, 0.f, -h + v * size}, {0, 1, 0}, {u, v});
        }
    const auto stride = static_cast<std::uint32_t>(divisions + 1);
    for (int z = 0; z < divisions; ++z)
        for (int x = 0; x < divisions; ++x) {
            std::uint32_t a = static_cast<std::uint32_t>(z) * stride + static_cast<std::uint32_t>(x);
            quad(*m, a, a + 1, a + 1 + stride, a + stride);
        }
    finish(*m);
    return m;
}

std::shared_ptr<Mesh> Mesh::createQuad(float size) {
    auto m = std::make_shared<Mesh>("quad");
    const float h = size * 0.5f;
    const glm::vec3 n(0, 0, -1);
    std::uint32_t a = vertex(*m, {-h, -h, 0}, n, {0, 0});
    std::uint32_t b = vertex(*m, {h, -h, 0}, n, {1, 0});
    std::uint32_t c = vertex(*m, {h, h, 0}, n, {1, 1});
    std::uint32_t d = vertex(*m, {-h, h, 0}, n, {0, 1});
    // This corner order winds towards +Z, against the normal, so finish() flips both triangles to
    // make the front face -Z.
    quad(*m, a, b, c, d);
    finish(*m);
    return m;
}

// Must list the same names as primitive(), which returns nullptr for others.
bool Mesh::isPrimitiveName(const std::string& name) {
    return name == "cube" || name == "sphere" || name == "cylinder" || name == "capsule" || name == "plane" ||
           name == "quad";
}

std::shared_ptr<Mesh> Mesh::primitive(const std::string& name) {
    // Callers asking for the same name share one mesh, so editing the result alters it for all of
    // them; unknown names are not stored.
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> m;
    if (name == "cube")
        m = createCube();
    else if (name == "sphere")
        m = createSphere();
    else if (name == "cylinder")
        m = createCylinder();
    else if (name == "capsule")
        m = createCapsule();
    else if (name == "plane")
        m = createPlane();
    else if (name == "quad")
        m = createQuad();
    if (m) cache[name] = m;
    return m;
}

} // namespace engine
