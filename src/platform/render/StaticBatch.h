#pragma once
// The city's fixed detail merged into one vertex buffer at load: the boxes of every box set that
// is drawn only (part of the fuller look, casting no shadow, opaque, not panels) are written out
// as world-space triangles with their colour in the vertices, grouped into square cells of the
// ground, so the renderer draws each cell it can see with one call and no per-box work at all.
// Faces that can never be seen are left out as the mesh is built: the underside of what rests
// on the ground, the sides and underside of paper-thin layers (markings, shade), and faces
// buried inside the solid box sets they stand against (a pier's back in its wall).

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace iron {

class BoxSetRenderer;

// One vertex of the merged mesh, 20 bytes: world position, then as bytes the outward normal
// (unit length times 127) and the colour. Nothing merged glows.
struct StaticVertex {
    glm::vec3 position;
    glm::i8vec4 normal;  // xyz, unused
    glm::u8vec4 color;   // rgb, 255 opacity
};
// A unit normal as StaticVertex keeps it.
glm::i8vec4 packNormal(const glm::vec3& n);

// A square of the ground's grid and the triangles of the boxes whose centres fall in it: first
// the coarse faces, then the fine ones (under kFineFace across their narrow side: a ledge's rim,
// a kerb's side), which a cell farther off leaves out. Its indices count from its first vertex,
// so they fit 16 bits: a square with more vertices than that is split into several cells.
struct StaticCell {
    glm::vec3 low{0.0f}, high{0.0f};  // the box round its vertices
    std::uint32_t firstVertex = 0;     // into StaticBatch::vertices, where the cell's indices start from
    std::uint32_t vertexCount = 0;     // vertices of the cell, from firstVertex
    std::uint32_t firstIndex = 0;      // into StaticBatch::indices
    std::uint32_t coarseCount = 0;     // indices of the coarse faces, from firstIndex
    std::uint32_t indexCount = 0;      // every index of the cell
};

// The most vertices a cell holds: its indices are 16-bit.
inline constexpr std::size_t kStaticCellVertices = 65536;
// In metres across a face's narrow side.
inline constexpr float kFineFace = 0.25f;
// How far off the detail is drawn (its fine faces within half of it). Farther away its small
// triangles cost a software rasteriser whole blocks of pixels each for a few pixels of relief,
// at any size of the view: the buildings beyond are drawn plain. At 720 pixels tall a fine face
// spans about a pixel here.
inline constexpr float kStaticDetailRange = 160.0f;

struct StaticBatch {
    // The geometry; the renderer uploads it once and drops it (cells stay).
    std::vector<StaticVertex> vertices;
    std::vector<std::uint16_t> indices;  // each cell's from its first vertex
    std::vector<StaticCell> cells;  // none empty
    std::size_t boxes = 0;          // boxes merged
    // Set by a renderer that meets this batch after another one uploaded and dropped its
    // geometry: the cache builds it again for the next frame.
    bool geometryWanted = false;
};

// The grid's cell edge in metres: a city block and the streets round it.
inline constexpr float kStaticCellSize = 45.0f;

// Whether a box set renderer's boxes go into the merged mesh: detail, no shadows, opaque, not
// glowing, a shape with a closed surface (panels such as lit windows are two-sided and stay
// instanced).
bool mergesIntoStaticBatch(const BoxSetRenderer& r);

// Builds the merged mesh of `merged`; the boxes of `solids` (the buildings) hide the faces of
// merged boxes buried in them.
StaticBatch buildStaticBatch(const std::vector<const BoxSetRenderer*>& merged, const std::vector<const BoxSetRenderer*>& solids,
                             float cellSize = kStaticCellSize);

// Keeps the last merged mesh and builds it again only when the sets it came from change (which
// sets, their boxes' count and ends, their colours and placement) or a renderer asks for its
// dropped geometry again.
class StaticBatchCache {
public:
    // The merged mesh of `merged` (null when there is nothing to merge).
    std::shared_ptr<StaticBatch> get(const std::vector<const BoxSetRenderer*>& merged, const std::vector<const BoxSetRenderer*>& solids);
    int builds() const { return builds_; }

private:
    std::shared_ptr<StaticBatch> batch_;
    std::uint64_t signature_ = 0;
    int builds_ = 0;
};

}  // namespace iron
