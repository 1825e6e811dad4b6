#include "platform/render/StaticBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/MathConventions.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/StaticBoxSet.h"
#include "platform/render/MeshGeometry.h"
#include "platform/render/MeshRenderer.h"

namespace iron {

namespace {

// Layers thinner than this show their top only: their sides span under a pixel from the street.
constexpr float kThinLayer = 0.05f;
// What rests at or under this height rests on the ground (its underside is never seen).
constexpr float kGround = 0.001f;
// Steps round a round shape's axis: the detail's round things are small.
constexpr int kRoundSegments = 8;

using CellKey = std::pair<int, int>;

glm::mat4 boxModel(const glm::mat4& toWorld, const StaticBoxSet& set, std::size_t b) {
    const glm::vec3 size = b < set.sizes.size() ? set.sizes[b] : glm::vec3(1.0f);
    const glm::vec3 turn = b < set.rotations.size() ? set.rotations[b] : glm::vec3(0.0f);
    glm::mat4 model = glm::translate(toWorld, set.centers[b]);
    if (turn != glm::vec3(0.0f)) model *= glm::mat4_cast(eulerToQuat(turn));
    return glm::scale(model, size);
}

bool axisAligned(const glm::mat4& m) {
    const float eps = 1e-5f;
    return std::abs(m[0].y) < eps && std::abs(m[0].z) < eps && std::abs(m[1].x) < eps && std::abs(m[1].z) < eps &&
           std::abs(m[2].x) < eps && std::abs(m[2].y) < eps;
}

glm::u8vec4 bytes(const glm::vec3& c) {
    const glm::vec3 v = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(v.r), static_cast<std::uint8_t>(v.g), static_cast<std::uint8_t>(v.b), 255};
}

// The solid boxes (axis-aligned ones only) on the same grid as the cells, each listed in every
// cell it reaches into.
class SolidGrid {
public:
    SolidGrid(const std::vector<const BoxSetRenderer*>& solids, float cell) : cell_(cell) {
        for (const BoxSetRenderer* r : solids) {
            Ref<StaticBoxSet> set = r->getComponent<StaticBoxSet>();
            if (!set) continue;
            const glm::mat4 toWorld = r->transform().localToWorld();
            for (std::size_t b = 0; b < set->centers.size(); ++b) {
                const glm::mat4 m = boxModel(toWorld, *set, b);
                if (!axisAligned(m)) continue;
                const glm::vec3 half = 0.5f * glm::abs(glm::vec3(m[0].x, m[1].y, m[2].z));
                const glm::vec3 c(m[3]);
                boxes_.push_back({c - half, c + half});
                const CellKey lo = key(c - half), hi = key(c + half);
                for (int x = lo.first; x <= hi.first; ++x) {
                    for (int z = lo.second; z <= hi.second; ++z) cells_[{x, z}].push_back(boxes_.size() - 1);
                }
            }
        }
    }

    // Whether one solid box holds all of `points` (to a millimetre).
    bool buries(const std::array<glm::vec3, 3>& points) const {
        const auto found = cells_.find(key(points[0]));
        if (found == cells_.end()) return false;
        for (std::size_t i : found->second) {
            // Plain references rather than a structured binding: the browser build's clang (14)
            // cannot capture a binding in a lambda.
            const glm::vec3& lo = boxes_[i].first;
            const glm::vec3& hi = boxes_[i].second;
            const auto inside = [&](const glm::vec3& p) {
                return glm::all(glm::greaterThanEqual(p, lo - 1e-3f)) && glm::all(glm::lessThanEqual(p, hi + 1e-3f));
            };
            if (inside(points[0]) && inside(points[1]) && inside(points[2])) return true;
        }
        return false;
    }

    // The solid box that holds `p` (to a millimetre), or null.
    const std::pair<glm::vec3, glm::vec3>* holding(const glm::vec3& p) const {
        const auto found = cells_.find(key(p));
        if (found == cells_.end()) return nullptr;
        for (std::size_t i : found->second) {
            const auto& [lo, hi] = boxes_[i];
            if (glm::all(glm::greaterThanEqual(p, lo - 1e-3f)) && glm::all(glm::lessThanEqual(p, hi + 1e-3f))) return &boxes_[i];
        }
        return nullptr;
    }

    CellKey key(const glm::vec3& p) const {
        return {static_cast<int>(std::floor(p.x / cell_)), static_cast<int>(std::floor(p.z / cell_))};
    }

private:
    float cell_;
    std::vector<std::pair<glm::vec3, glm::vec3>> boxes_;
    std::map<CellKey, std::vector<std::size_t>> cells_;
};

// Strips of a face narrower than this are left out where the rest of it is buried: the 3 cm
// lip of a window band round its wall is not worth its vertices.
constexpr float kNarrowestStrip = 0.04f;
// A box thinner than this out of the wall its back is buried in is a slab on that wall.
constexpr float kSlab = 0.15f;

// Each cell's triangles by the size of their faces: coarse, fine.
using Tiers = std::array<std::vector<std::uint32_t>, 2>;

// Writes the faces of one box: vertices into the batch, triangles into the cell's list for the
// face's size.
class FaceWriter {
public:
    FaceWriter(std::vector<StaticVertex>& vertices, Tiers& tiers, StaticCell& cell, glm::u8vec4 colour)
        : vertices_(vertices), tiers_(tiers), cell_(cell), colour_(colour) {}

    // A flat quad a-b-c-d round its edge, facing along `normal`.
    void quad(const std::array<glm::vec3, 4>& q, const glm::vec3& normal) {
        const float narrow = std::min(glm::distance(q[0], q[1]), glm::distance(q[1], q[2]));
        std::vector<std::uint32_t>& list = tiers_[narrow >= kFineFace ? 0 : 1];
        const auto first = static_cast<std::uint32_t>(vertices_.size());
        for (const glm::vec3& p : q) {
            vertices_.push_back({p, packNormal(normal), colour_});
            cell_.low = glm::min(cell_.low, p);
            cell_.high = glm::max(cell_.high, p);
        }
        triangle(list, first, first + 1, first + 2, normal);
        triangle(list, first, first + 2, first + 3, normal);
    }

private:
    // Wound so that the triangle's normal faces along `outward`, as the shapes' meshes are.
    void triangle(std::vector<std::uint32_t>& list, std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
        const glm::vec3& pa = vertices_[a].position;
        const glm::vec3 n = glm::cross(vertices_[b].position - pa, vertices_[c].position - pa);
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        list.insert(list.end(), {a, b, c});
    }

    std::vector<StaticVertex>& vertices_;
    Tiers& tiers_;
    StaticCell& cell_;
    glm::u8vec4 colour_;
};

// An axis-aligned box from `lo` to `hi` as its faces, less what cannot be seen: the underside of
// what rests on the ground, everything but the top of a thin layer, a side buried whole in a
// solid, and of a top or underside inside a solid (a band round a building) the part the solid
// covers, kept as the strips round it.
void writeBox(FaceWriter& w, const glm::vec3& lo, const glm::vec3& hi, const SolidGrid& grid, float thinLayer, float ground) {
    const bool thin = hi.y - lo.y < thinLayer;
    // A slab against a wall (a pier) shows its front alone: its rims are too narrow to see.
    int frontAxis = -1, frontSide = 0;
    for (int axis = 0; axis < 3 && frontAxis < 0; axis += 2) {
        if (hi[axis] - lo[axis] >= kSlab) continue;
        for (int side = -1; side <= 1; side += 2) {
            glm::vec3 centre = 0.5f * (lo + hi);
            centre[axis] = side > 0 ? hi[axis] : lo[axis];
            const std::pair<glm::vec3, glm::vec3>* solid = grid.holding(centre);
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            if (solid != nullptr && lo[u] >= solid->first[u] - 1e-3f && hi[u] <= solid->second[u] + 1e-3f &&
                lo[v] >= solid->first[v] - 1e-3f && hi[v] <= solid->second[v] + 1e-3f) {
                frontAxis = axis;
                frontSide = -side;
                break;
            }
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = -1; side <= 1; side += 2) {
            if (thin && !(axis == 1 && side > 0)) continue;
            if (frontAxis >= 0 && !(axis == frontAxis && side == frontSide)) continue;
            if (axis == 1 && side < 0 && lo.y <= ground) continue;
            glm::vec3 normal(0.0f);
            normal[axis] = static_cast<float>(side);
            const float plane = side > 0 ? hi[axis] : lo[axis];
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const auto corner = [&](float a, float b) {
                glm::vec3 p;
                p[axis] = plane;
                p[u] = a;
                p[v] = b;
                return p;
            };
            glm::vec3 centre = 0.5f * (lo + hi);
            centre[axis] = plane;
            const std::pair<glm::vec3, glm::vec3>* solid = grid.holding(centre);
            if (solid == nullptr) {
                w.quad({corner(lo[u], lo[v]), corner(hi[u], lo[v]), corner(hi[u], hi[v]), corner(lo[u], hi[v])}, normal);
                continue;
            }
            const glm::vec3 slo = solid->first - 1e-3f, shi = solid->second + 1e-3f;
            if (axis != 1) {
                const bool buried = lo[u] >= slo[u] && hi[u] <= shi[u] && lo[v] >= slo[v] && hi[v] <= shi[v];
                if (!buried) w.quad({corner(lo[u], lo[v]), corner(hi[u], lo[v]), corner(hi[u], hi[v]), corner(lo[u], hi[v])}, normal);
                continue;
            }
            // The face less the solid's rectangle: the strips on its four sides.
            const float cu0 = std::max(lo[u], solid->first[u]), cu1 = std::min(hi[u], solid->second[u]);
            const std::array<std::array<float, 4>, 4> strips{{
                {lo[u], hi[u], lo[v], std::max(lo[v], solid->first[v])},  // u0 u1 v0 v1
                {lo[u], hi[u], std::min(hi[v], solid->second[v]), hi[v]},
                {lo[u], cu0, std::max(lo[v], solid->first[v]), std::min(hi[v], solid->second[v])},
                {cu1, hi[u], std::max(lo[v], solid->first[v]), std::min(hi[v], solid->second[v])},
            }};
            for (const auto& [u0, u1, v0, v1] : strips) {
                if (u1 - u0 < kNarrowestStrip || v1 - v0 < kNarrowestStrip) continue;
                w.quad({corner(u0, v0), corner(u1, v0), corner(u1, v1), corner(u0, v1)}, normal);
            }
        }
    }
}

struct BoxRef {
    CellKey cell;
    std::uint32_t set, box;
};

}  // namespace

static_assert(sizeof(StaticVertex) == 20, "the vertex layout the renderer uploads");

glm::i8vec4 packNormal(const glm::vec3& n) {
    const glm::vec3 v = glm::round(glm::clamp(n, -1.0f, 1.0f) * 127.0f);
    return {static_cast<std::int8_t>(v.x), static_cast<std::int8_t>(v.y), static_cast<std::int8_t>(v.z), 0};
}

bool mergesIntoStaticBatch(const BoxSetRenderer& r) {
    const std::optional<MeshShape> shape = meshShapeNamed(r.mesh);
    return r.detail && !r.castShadows && r.transparency <= 0.0f && r.emission == glm::vec3(0.0f) && shape && *shape != MeshShape::Plane;
}

StaticBatch buildStaticBatch(const std::vector<const BoxSetRenderer*>& merged, const std::vector<const BoxSetRenderer*>& solids,
                             float cellSize) {
    StaticBatch out;
    const SolidGrid grid(solids, cellSize);
    std::array<std::optional<MeshGeometry>, kMeshShapeCount> shapes;

    // Every box by the cell its centre falls in, in the sets' order within a cell.
    std::vector<BoxRef> refs;
    std::vector<Ref<StaticBoxSet>> sets;
    std::vector<glm::mat4> toWorld;
    for (const BoxSetRenderer* r : merged) {
        sets.push_back(r->getComponent<StaticBoxSet>());
        toWorld.push_back(r->transform().localToWorld());
        const Ref<StaticBoxSet>& set = sets.back();
        if (!set || !meshShapeNamed(r->mesh)) continue;
        for (std::size_t b = 0; b < set->centers.size(); ++b) {
            const glm::vec3 centre = toWorld.back() * glm::vec4(set->centers[b], 1.0f);
            refs.push_back({grid.key(centre), static_cast<std::uint32_t>(sets.size() - 1), static_cast<std::uint32_t>(b)});
        }
    }
    // Within a cell the sets go last to first: the detail lists what lies over a surface after it
    // (piers after the window bands, shade after the sidewalk), and drawn the other way round the
    // depth test spares the shading of what the nearer layer hides.
    // The most vertices one box can write (a cell closes before it would outgrow 16-bit indices).
    const auto mostOf = [&](const BoxRef& ref) -> std::size_t {
        const auto shape = *meshShapeNamed(merged[ref.set]->mesh);
        if (shape == MeshShape::Box) return 12 * 4;  // four sides, and each lid as four strips
        if (!shapes[static_cast<std::size_t>(shape)]) shapes[static_cast<std::size_t>(shape)] = buildMesh(shape, kRoundSegments);
        return std::max<std::size_t>(12 * 4, shapes[static_cast<std::size_t>(shape)]->vertices.size());
    };
    // The most each box can write, reserved at once: the vectors never grow by copying (which
    // would hold both copies at the peak), and what stays unwritten is never resident.
    std::size_t mostVertices = 0, mostIndices = 0;
    for (const BoxRef& ref : refs) {
        const auto shape = *meshShapeNamed(merged[ref.set]->mesh);
        if (shape == MeshShape::Box) {
            mostVertices += 12 * 4;
            mostIndices += 12 * 6;
        } else {
            mostVertices += mostOf(ref);
            mostIndices += shapes[static_cast<std::size_t>(shape)]->indices.size();
        }
    }
    out.vertices.reserve(mostVertices);
    out.indices.reserve(mostIndices);
    std::stable_sort(refs.begin(), refs.end(), [](const BoxRef& a, const BoxRef& b) {
        return a.cell != b.cell ? a.cell < b.cell : a.set > b.set;
    });

    Tiers tiers;
    const auto written = [&] { return tiers[0].size() + tiers[1].size(); };
    std::optional<StaticCell> cell;
    const auto closeCell = [&] {
        if (!cell || written() == 0) return;
        cell->vertexCount = static_cast<std::uint32_t>(out.vertices.size()) - cell->firstVertex;
        cell->firstIndex = static_cast<std::uint32_t>(out.indices.size());
        cell->coarseCount = static_cast<std::uint32_t>(tiers[0].size());
        cell->indexCount = static_cast<std::uint32_t>(written());
        for (const std::vector<std::uint32_t>& t : tiers) {
            for (std::uint32_t i : t) out.indices.push_back(static_cast<std::uint16_t>(i - cell->firstVertex));
        }
        out.cells.push_back(*cell);
    };
    const auto openCell = [&] {
        for (std::vector<std::uint32_t>& t : tiers) t.clear();
        cell = StaticCell{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
        cell->firstVertex = static_cast<std::uint32_t>(out.vertices.size());
    };
    std::vector<std::int64_t> remap;
    std::vector<glm::vec3> placed;
    for (std::size_t k = 0; k < refs.size(); ++k) {
        const BoxRef& ref = refs[k];
        if (k == 0 || refs[k - 1].cell != ref.cell || out.vertices.size() + mostOf(ref) - cell->firstVertex > kStaticCellVertices) {
            closeCell();
            openCell();
        }
        const BoxSetRenderer& r = *merged[ref.set];
        const StaticBoxSet& set = *sets[ref.set];
        const auto shapeIndex = static_cast<std::size_t>(*meshShapeNamed(r.mesh));
        if (!shapes[shapeIndex]) shapes[shapeIndex] = buildMesh(static_cast<MeshShape>(shapeIndex), kRoundSegments);
        const MeshGeometry& unit = *shapes[shapeIndex];

        const glm::mat4 model = boxModel(toWorld[ref.set], set, ref.box);
        const glm::u8vec4 colour = bytes(r.colorOf(ref.box));
        const std::size_t before = written();
        if (shapeIndex == static_cast<std::size_t>(MeshShape::Box) && axisAligned(model)) {
            const glm::vec3 half = 0.5f * glm::abs(glm::vec3(model[0].x, model[1].y, model[2].z));
            FaceWriter writer(out.vertices, tiers, *cell, colour);
            writeBox(writer, glm::vec3(model[3]) - half, glm::vec3(model[3]) + half, grid, kThinLayer, kGround);
            if (written() > before) ++out.boxes;
            continue;
        }
        // Another shape, or a turned box: its mesh's triangles, less the same hidden ones.
        const glm::mat3 m(model);
        // Normals stay square to stretched surfaces: a rotation times a scale's inverse transpose.
        const glm::vec3 inverseSquares(1.0f / std::max(glm::dot(m[0], m[0]), 1e-12f), 1.0f / std::max(glm::dot(m[1], m[1]), 1e-12f),
                                       1.0f / std::max(glm::dot(m[2], m[2]), 1e-12f));
        placed.clear();
        float bottom = INFINITY, top = -INFINITY;
        for (const MeshVertex& v : unit.vertices) {
            placed.push_back(glm::vec3(model * glm::vec4(v.position, 1.0f)));
            bottom = std::min(bottom, placed.back().y);
            top = std::max(top, placed.back().y);
        }
        const bool thin = top - bottom < kThinLayer;
        const bool grounded = bottom <= kGround;
        remap.assign(unit.vertices.size(), -1);
        for (std::size_t t = 0; t + 2 < unit.indices.size(); t += 3) {
            const std::array<std::uint32_t, 3> tri{unit.indices[t], unit.indices[t + 1], unit.indices[t + 2]};
            const std::array<glm::vec3, 3> p{placed[tri[0]], placed[tri[1]], placed[tri[2]]};
            const glm::vec3 facing = glm::cross(p[1] - p[0], p[2] - p[0]);
            const float length = glm::length(facing);
            if (length <= 0.0f) continue;  // flattened away
            const float up = facing.y / length;
            if (thin && up < 0.5f) continue;
            if (grounded && up < -0.5f && std::max({p[0].y, p[1].y, p[2].y}) <= kGround) continue;
            if (grid.buries(p)) continue;
            for (std::uint32_t i : tri) {
                if (remap[i] < 0) {
                    remap[i] = static_cast<std::int64_t>(out.vertices.size());
                    const glm::vec3 n = glm::normalize(m * (unit.vertices[i].normal * inverseSquares));
                    out.vertices.push_back({placed[i], packNormal(n), colour});
                    cell->low = glm::min(cell->low, placed[i]);
                    cell->high = glm::max(cell->high, placed[i]);
                }
                tiers[0].push_back(static_cast<std::uint32_t>(remap[i]));
            }
        }
        if (written() > before) ++out.boxes;
    }
    closeCell();
    return out;
}

std::shared_ptr<StaticBatch> StaticBatchCache::get(const std::vector<const BoxSetRenderer*>& merged,
                                                   const std::vector<const BoxSetRenderer*>& solids) {
    if (merged.empty()) {
        batch_.reset();
        signature_ = 0;
        return nullptr;
    }
    // FNV-1a over what the sets are: cheap enough for every frame (a few values per set).
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const std::vector<const BoxSetRenderer*>* list : {&merged, &solids}) {
        for (const BoxSetRenderer* r : *list) {
            mix(&r, sizeof r);
            const glm::mat4 toWorld = r->transform().localToWorld();
            mix(&toWorld, sizeof toWorld);
            mix(&r->color, sizeof r->color);
            const std::size_t colours = r->colors.size();
            mix(&colours, sizeof colours);
            if (Ref<StaticBoxSet> set = r->getComponent<StaticBoxSet>()) {
                const std::size_t n = set->centers.size();
                mix(&n, sizeof n);
                if (n > 0) {
                    mix(&set->centers.front(), sizeof(glm::vec3));
                    mix(&set->centers.back(), sizeof(glm::vec3));
                }
            }
        }
        const std::size_t count = list->size();
        mix(&count, sizeof count);
    }
    if (batch_ && h == signature_ && !batch_->geometryWanted) return batch_;
    batch_ = std::make_shared<StaticBatch>(buildStaticBatch(merged, solids));
    signature_ = h;
    ++builds_;
    return batch_;
}

}  // namespace iron
