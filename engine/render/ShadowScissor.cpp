/*
 * Works out which part of the screen the floor shadow can touch. casterBounds() gives a world box
 * for one renderer, following the current pose of a skinned mesh through cached boxes per bone.
 * screenRect() takes such boxes through each shadow pass and the camera to one pixel rectangle.
 * Both return false when they can give no bound, and the output must not be used then.
 */
#include "engine/render/ShadowScissor.h"

#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

namespace engine {

namespace {

// Starts inside out, so the first point added sets both corners and a box without points reads as
// empty.
struct Box {
    glm::vec3 lo{std::numeric_limits<float>::max()};
    glm::vec3 hi{std::numeric_limits<float>::lowest()};
    bool empty() const { return lo.x > hi.x; }
    void add(const glm::vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

// Bind-pose boxes of the vertices each bone moves, per skinned mesh, made once per
// version of the mesh.
struct BoneBoxes {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t version = 0;
    std::vector<Box> perBone; // index: the bone number the vertices name
    Box unweighted;           // vertices with no weight stay in place
};

// The cache is keyed by address, which a new mesh may reuse after an old one is freed, so an entry
// counts only if its weak pointer still leads to this mesh and the version agrees.
const BoneBoxes& boneBoxes(const std::shared_ptr<Mesh>& mesh) {
    static auto* cache = new std::unordered_map<const Mesh*, BoneBoxes>(); // outlives every mesh
    BoneBoxes& b = (*cache)[mesh.get()];
    if (b.mesh.lock() == mesh && b.version == mesh->version()) return b;
    // This mesh's own entry is spared because b refers to it.
    std::erase_if(*cache, [&](const auto& e) { return e.first != mesh.get() && e.second.mesh.expired(); });
    b = BoneBoxes{};
    b.mesh = mesh;
    b.version = mesh->version();
    for (std::size_t v = 0; v < mesh->positions.size(); ++v) {
        const glm::vec4& w = mesh->weights[v];
        // The vertex shader makes the same test and leaves such a vertex unskinned.
        if (w.x + w.y + w.z + w.w <= 0.f) {
            b.unweighted.add(mesh->positions[v]);
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            if (w[k] == 0.f) continue;
            // The shader reads bone numbers past the last one as the last.
            const std::size_t j =
                std::min<std::size_t>(mesh->joints[v][k], SkinnedMeshRenderer::kMaxBones - 1);
            if (j >= b.perBone.size()) b.perBone.resize(j + 1);
            b.perBone[j].add(mesh->positions[v]);
        }
    }
    return b;
}

// A rotation can make any corner the extreme one, so all eight are moved; the bits of c pick the
// sides, and c = 5 is (hi.x, lo.y, hi.z).
void addCorners(Box& into, const glm::mat4& m, const Box& box) {
    for (int c = 0; c < 8; ++c) {
        const glm::vec3 p((c & 1) ? box.hi.x : box.lo.x, (c & 2) ? box.hi.y : box.lo.y,
                          (c & 4) ? box.hi.z : box.lo.z);
        into.add(glm::vec3(m * glm::vec4(p, 1.f)));
    }
}

} // namespace

// A skinned vertex is a weighted average of where its bones would each put it, so with no negative
// weights it stays inside the box around all the moved bone boxes. That costs eight corners a bone
// instead of a pass over the vertices.
bool ShadowScissor::casterBounds(const Renderer& renderer, Bounds& out) {
    const auto* skin = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
    if (!renderer.mesh || !skin || !renderer.mesh->isSkinned()) {
        out = renderer.worldBounds();
        return true;
    }
    const BoneBoxes& boxes = boneBoxes(renderer.mesh);
    std::vector<glm::mat4> joints;
    skin->computeJointMatrices(joints);
    const glm::mat4& model = renderer.transform().localToWorldMatrix();
    Box world;
    if (!boxes.unweighted.empty()) addCorners(world, model, boxes.unweighted);
    for (std::size_t j = 0; j < boxes.perBone.size(); ++j) {
        if (boxes.perBone[j].empty()) continue;
        if (j >= joints.size()) return false; // moved by a bone the renderer does not have
        addCorners(world, model * joints[j], boxes.perBone[j]);
    }
    // A mesh without vertices still gets a box, a point at the object's origin.
    if (world.empty()) world.add(glm::vec3(model[3]));
    out = Bounds{(world.lo + world.hi) * 0.5f, (world.hi - world.lo) * 0.5f};
    return true;
}

bool ShadowScissor::screenRect(const std::vector<Bounds>& boxes,
                               const std::vector<PlanarShadow::Pass>& passes, const glm::mat4& viewProjection,
                               const glm::ivec4& viewport, glm::ivec4& out) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const PlanarShadow::Pass& pass : passes) {
        const glm::mat4 m = viewProjection * pass.projection;
        for (const Bounds& b : boxes)
            for (int c = 0; c < 8; ++c) {
                const glm::vec3 p =
                    b.center +
                    b.extents * glm::vec3((c & 1) ? 1.f : -1.f, (c & 2) ? 1.f : -1.f, (c & 4) ? 1.f : -1.f);
                const glm::vec4 clip = m * glm::vec4(p, 1.f);
                // A corner at or behind the camera has no usable screen position: dividing by w
                // would mirror it or throw it far off.
                if (clip.w <= 1e-4f) return false;
                const glm::vec2 ndc = glm::vec2(clip) / clip.w;
                const glm::vec2 px = glm::vec2(viewport.x, viewport.y) +
                                     (ndc * 0.5f + 0.5f) * glm::vec2(viewport.z, viewport.w);
                lo = glm::min(lo, px);
                hi = glm::max(hi, px);
            }
    }
    // Returning true with this empty rectangle means there is nothing to draw: no casters, no
    // passes, or a shadow wholly outside the viewport.
    out = glm::ivec4(viewport.x, viewport.y, 0, 0);
    if (lo.x > hi.x) return true; // nothing casts
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y))
        return false;
    // Whole pixels around the shape, and one more for the rasteriser's rounding.
    const float x0 = std::max(std::floor(lo.x) - 1.f, static_cast<float>(viewport.x));
    const float y0 = std::max(std::floor(lo.y) - 1.f, static_cast<float>(viewport.y));
    const float x1 = std::min(std::ceil(hi.x) + 1.f, static_cast<float>(viewport.x + viewport.z));
    const float y1 = std::min(std::ceil(hi.y) + 1.f, static_cast<float>(viewport.y + viewport.w));
    if (x1 <= x0 || y1 <= y0) return true;
    // For lo.x 10.3 and hi.x 20.6 inside the viewport, x0 is 9 and x1 is 22, a width of 13.
    out = glm::ivec4(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                     static_cast<int>(y1 - y0));
    return true;
}

} // namespace engine
