/*
 * Builds the vertex and index lists of one unit shape per call. buildMesh starts an empty
 * MeshGeometry, wraps it in a Builder and passes that to the function for the shape, which appends
 * vertices and then triangles naming them by index. Winding is settled in one place,
 * Builder::triangle, from an outward direction, so the shape functions may list corners in either
 * turning sense. Flat faces get vertices of their own, which keeps the edges between them hard.
 */
#include "platform/render/MeshGeometry.h"

#include <cmath>

namespace iron {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends to a MeshGeometry it does not own, so that geometry must outlive it.
class Builder {
public:
    explicit Builder(MeshGeometry& g) : g_(g) {}

    // Normals may come in at any length but zero, which cannot be normalized; the cone passes ones
    // about 1.118 long. The returned index stays valid as the vector grows, which a reference
    // would not.
    std::uint32_t vertex(const glm::vec3& p, const glm::vec3& n) {
        g_.vertices.push_back({p, glm::normalize(n)});
        return static_cast<std::uint32_t>(g_.vertices.size() - 1);
    }
    // A triangle turned so that it faces along `outward` (the winding is what culling reads).
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
        // A reference is enough here because no vertex is added before its last use.
        const glm::vec3& pa = g_.vertices[a].position;
        const glm::vec3 n = glm::cross(g_.vertices[b].position - pa, g_.vertices[c].position - pa);
        // The cross product points to the side from which a, b, c run counter-clockwise; when that
        // is against `outward`, swapping two corners reverses it. Only the sign counts, so
        // `outward` needs no unit length. A collapsed triangle gives 0 and is kept as it is.
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        g_.indices.insert(g_.indices.end(), {a, b, c});
    }
    // A flat quad a-b-c-d (in order round its edge).
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& n) {
        const std::uint32_t i = vertex(a, n), j = vertex(b, n), k = vertex(c, n), l = vertex(d, n);
        triangle(i, j, k, n);
        triangle(i, k, l, n);
    }
    // A smooth quad whose corners carry their own normals; `outward` picks the winding.
    void smoothQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // The sum points roughly along the middle of the patch, and triangle reads no more than
        // its side.
        const glm::vec3 out = g_.vertices[a].normal + g_.vertices[b].normal + g_.vertices[c].normal + g_.vertices[d].normal;
        triangle(a, b, c, out);
        triangle(a, c, d, out);
    }

private:
    MeshGeometry& g_;
};

// Angle 0 is +x and a quarter turn is +z. With radius 1 the same point also serves as a normal.
glm::vec3 ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

void box(Builder& b) {
    const float h = 0.5f;
    b.quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    b.quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    b.quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    b.quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    b.quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    b.quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
}

// A fan round its own centre vertex; `facing` is 1 for up or -1 for down. The rim vertices are not
// shared with the side of a cylinder or cone, since theirs carry sideways normals.
void disc(Builder& b, float y, float radius, int segments, float facing) {
    const glm::vec3 n(0, facing, 0);
    const std::uint32_t centre = b.vertex({0, y, 0}, n);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        b.triangle(centre, b.vertex(ring(a0, radius, y), n), b.vertex(ring(a1, radius, y), n), n);
    }
}

void cylinder(Builder& b, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        // Neighbouring segments do not share vertices, but both compute the same normal at their
        // common angle, so the side still shades as round.
        const glm::vec3 n0 = ring(a0, 1, 0), n1 = ring(a1, 1, 0);
        b.smoothQuad(b.vertex(ring(a0, 0.5f, -0.5f), n0), b.vertex(ring(a1, 0.5f, -0.5f), n1), b.vertex(ring(a1, 0.5f, 0.5f), n1),
                     b.vertex(ring(a0, 0.5f, 0.5f), n0));
    }
    disc(b, 0.5f, 0.5f, segments, 1);
    disc(b, -0.5f, 0.5f, segments, -1);
}

void cone(Builder& b, int segments) {
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const float am = 0.5f * (a0 + a1);
        // In (outward, up) terms the side runs (-0.5, 1) from rim to tip, and (1, 0.5) is
        // perpendicular to it: -0.5 + 0.5 = 0.
        const glm::vec3 n0 = ring(a0, 1, 0.5f), n1 = ring(a1, 1, 0.5f), nm = ring(am, 1, 0.5f);
        // The tip has no single normal, so each segment adds its own apex vertex, leaning towards
        // the middle of that segment.
        const std::uint32_t apex = b.vertex({0, 0.5f, 0}, nm);
        b.triangle(apex, b.vertex(ring(a0, 0.5f, -0.5f), n0), b.vertex(ring(a1, 0.5f, -0.5f), n1), nm);
    }
    disc(b, -0.5f, 0.5f, segments, -1);
}

// A sphere of radius 0.5 squeezed along y by `ySquash` between its hemispheres, which sit
// `halfGap` apart (a capsule); normals are those of the unsqueezed shape pushed through the squeeze.
void roundShape(Builder& b, int segments, float halfGap, float ySquash) {
    // 16 segments give 8 rings, while 10 give 5, rounded up to 6. With an odd count no ring would
    // lie at the equator, where the halves are parted.
    const int rings = segments / 2 + (segments / 2) % 2;  // even, so the equator is a ring
    std::vector<std::uint32_t> previous;
    for (int r = 0; r <= rings + 1; ++r) {
        // Ring rings/2 is doubled to open the gap between the hemispheres.
        const int k = r <= rings / 2 ? r : r - 1;
        const float polar = kPi * static_cast<float>(k) / static_cast<float>(rings);  // 0 at the top
        // With 8 rings, r = 4 and r = 5 both take k = 4, the first moved up and the second down.
        // For the capsule they land at y = 0.25 and -0.25, with the poles at 0.5 and -0.5. For the
        // sphere they coincide and the band between them has no area.
        const float shift = r <= rings / 2 ? halfGap : -halfGap;
        std::vector<std::uint32_t> current;
        // The last vertex repeats the first, so i + 1 below needs no wrapping round.
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
            const glm::vec3 p(n.x * 0.5f, (n.y * 0.5f + shift) * ySquash, n.z * 0.5f);
            // Normals divide by the squeeze where positions multiply by it; otherwise they would
            // no longer stand perpendicular to the flattened surface.
            current.push_back(b.vertex(p, glm::vec3(n.x, n.y / ySquash, n.z)));
        }
        if (!previous.empty()) {
            for (int i = 0; i < segments; ++i) {
                // At a pole a whole ring falls on one point, so one of the two triangles of each
                // quad there has no area.
                b.smoothQuad(previous[i], previous[i + 1], current[i + 1], current[i]);
            }
        }
        previous = std::move(current);
    }
}

void plane(Builder& b) { b.quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0}); }

void wedge(Builder& b) {
    const float h = 0.5f;
    b.quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});                         // bottom
    b.quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});                              // the tall back
    // The ramp climbs along (0, 1, 1), to which (0, 1, -1) is perpendicular.
    b.quad({-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h}, glm::normalize(glm::vec3(0, 1, -1)));  // the ramp
    for (float x : {-h, h}) {
        const glm::vec3 n(x > 0 ? 1.0f : -1.0f, 0, 0);
        b.triangle(b.vertex({x, -h, -h}, n), b.vertex({x, -h, h}, n), b.vertex({x, h, h}, n), n);
    }
}

}  // namespace

MeshGeometry buildMesh(MeshShape shape, int segments) {
    MeshGeometry g;
    Builder b(g);
    // Fewer than 4 steps, zero and negative counts included, are raised to 4, which also keeps the
    // divisions by `segments` and `rings` valid. Box, plane and wedge ignore the value.
    segments = std::max(segments, 4);
    switch (shape) {
        case MeshShape::Box:
            box(b);
            break;
        case MeshShape::Cylinder:
            cylinder(b, segments);
            break;
        case MeshShape::Cone:
            cone(b, segments);
            break;
        case MeshShape::Sphere:
            roundShape(b, segments, 0.0f, 1.0f);
            break;
        // 1 wide and 2 tall before squeezing into the unit box: hemispheres 0.5 apart each way.
        case MeshShape::Capsule:
            roundShape(b, segments, 0.5f, 0.5f);
            break;
        case MeshShape::Plane:
            plane(b);
            break;
        case MeshShape::Wedge:
            wedge(b);
            break;
        // Not a shape, so the geometry comes back empty.
        case MeshShape::Count:
            break;
    }
    return g;
}

}  // namespace iron
