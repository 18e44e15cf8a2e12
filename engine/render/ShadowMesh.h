#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// A coarse outline of a fine mesh for its floor shadow, which is flattened and blurred by
// several passes, so a fencer's 11,500 triangles show nothing there that a thousand do
// not. Vertices are merged on a grid in the mesh's own (bind) space: the first vertex of
// each cell stands for all of the cell's, keeping its skin weights, and the triangles that
// collapse are dropped. The result indexes the mesh's own vertices, so the shadow is drawn
// from the same vertex buffer and follows the same skeleton.
class ShadowMesh {
public:
    // Meshes with fewer triangles are drawn as they are (a blade, a box: nothing to gain).
    static constexpr std::size_t kMinTriangles = 500;
    // The size of a cell in world units: a fencer's body, jacket and mask keep about a
    // twelfth of their triangles (959 of 11,496), and the flattened, soft-edged shadow moves by
    // a few pixels at its rim. Each of the shadow's passes sets up every one of them again
    // on the renderer's single vertex thread, so the coarser the outline the quicker a frame.
    static constexpr float kCellSize = 0.08f;

    // The triangles of `indices` (a list of triangles over `positions`) with the vertices
    // merged into cubes of `cell` units. Triangles that pass an out-of-range index are
    // left out; a triangle that merges onto one already kept (the same corners in the same
    // turn) is kept once.
    static std::vector<std::uint32_t> simplify(const std::vector<glm::vec3>& positions,
                                               const std::vector<std::uint32_t>& indices, float cell);

    // The cell in the mesh's own units for a mesh drawn at this scale (0: no merging).
    static float cellFor(float worldScale);
};

} // namespace engine
