#include "platform/render/MinimapPicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace iron {

namespace {

constexpr int kRingPoints = 12;

// Points of the unit shape whose outline from above holds the shape's own, in its own space.
std::vector<glm::vec3> outlinePoints(MeshShape shape) {
    std::vector<glm::vec3> points;
    auto ring = [&](float y, float radius) {
        for (int k = 0; k < kRingPoints; ++k) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / kRingPoints;
            points.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        }
    };
    switch (shape) {
        case MeshShape::Cylinder:
            ring(-0.5f, 0.5f);
            ring(0.5f, 0.5f);
            break;
        case MeshShape::Cone:
            ring(-0.5f, 0.5f);
            points.push_back({0.0f, 0.5f, 0.0f});
            break;
        case MeshShape::Sphere:
            ring(0.0f, 0.5f);
            ring(-0.35f, 0.35f);
            ring(0.35f, 0.35f);
            points.push_back({0.0f, 0.5f, 0.0f});
            points.push_back({0.0f, -0.5f, 0.0f});
            break;
        case MeshShape::Capsule:
            ring(-0.25f, 0.5f);
            ring(0.25f, 0.5f);
            points.push_back({0.0f, 0.5f, 0.0f});
            points.push_back({0.0f, -0.5f, 0.0f});
            break;
        case MeshShape::Plane:
            for (float x : {-0.5f, 0.5f}) {
                for (float z : {-0.5f, 0.5f}) points.push_back({x, 0.0f, z});
            }
            break;
        default:  // a box or a wedge: the box's corners
            for (float x : {-0.5f, 0.5f}) {
                for (float y : {-0.5f, 0.5f}) {
                    for (float z : {-0.5f, 0.5f}) points.push_back({x, y, z});
                }
            }
            break;
    }
    return points;
}

float cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of `p`, anticlockwise on the page (monotone chain).
std::vector<glm::vec2> convexHull(std::vector<glm::vec2> p) {
    std::sort(p.begin(), p.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    std::vector<glm::vec2> hull(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
        hull[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0.0f) --k;
        hull[k++] = p[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// A piece of a unit shape's surface: its normal and its area, in the shape's own space.
struct SurfaceSample {
    glm::vec3 normal;
    float area;
};

// The unit shape's surface in a few pieces, enough to average its shading as seen from above.
std::vector<SurfaceSample> surfaceSamples(MeshShape shape) {
    constexpr float pi = std::numbers::pi_v<float>;
    std::vector<SurfaceSample> samples;
    auto sideRing = [&](float lean, float area) {
        for (int k = 0; k < kRingPoints; ++k) {
            const float a = 2.0f * pi * (static_cast<float>(k) + 0.5f) / kRingPoints;
            samples.push_back({glm::normalize(glm::vec3(std::cos(a), lean, std::sin(a))), area / kRingPoints});
        }
    };
    auto sphere = [&] {
        constexpr int bands = 6;
        for (int b = 0; b < bands; ++b) {
            const float polar = pi * (static_cast<float>(b) + 0.5f) / bands;
            const float area = pi * std::sin(polar) * (pi / bands) * 0.5f;  // a band of radius 0.5
            for (int k = 0; k < kRingPoints; ++k) {
                const float a = 2.0f * pi * (static_cast<float>(k) + 0.5f) / kRingPoints;
                samples.push_back({{std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)}, area / kRingPoints});
            }
        }
    };
    switch (shape) {
        case MeshShape::Cylinder:
            samples.push_back({{0, 1, 0}, pi / 4});
            samples.push_back({{0, -1, 0}, pi / 4});
            sideRing(0.0f, pi);
            break;
        case MeshShape::Cone:
            samples.push_back({{0, -1, 0}, pi / 4});
            sideRing(0.5f, pi * 0.5f * std::sqrt(1.25f));
            break;
        case MeshShape::Sphere:
        case MeshShape::Capsule:
            sphere();
            break;
        case MeshShape::Plane:  // two-sided
            samples.push_back({{0, 1, 0}, 1});
            samples.push_back({{0, -1, 0}, 1});
            break;
        case MeshShape::Wedge:
            samples.push_back({{0, -1, 0}, 1});
            samples.push_back({{0, 0, 1}, 1});
            samples.push_back({glm::normalize(glm::vec3(0, 1, -1)), std::sqrt(2.0f)});
            samples.push_back({{1, 0, 0}, 0.5f});
            samples.push_back({{-1, 0, 0}, 0.5f});
            break;
        default:
            for (int axis = 0; axis < 3; ++axis) {
                for (float sign : {-1.0f, 1.0f}) {
                    glm::vec3 n(0.0f);
                    n[axis] = sign;
                    samples.push_back({n, 1});
                }
            }
            break;
    }
    return samples;
}

// The instance's colour as seen from straight above: its surface's lit colour averaged over the
// area each piece shows upwards (the shading of the 3D view, without shadows or fog).
glm::vec3 seenFromAbove(const MeshInstance& i, const std::vector<SurfaceSample>& samples, const LightSetup& light) {
    const glm::mat3 m(i.model);
    const glm::vec3 squared(glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2]));
    if (squared.x <= 0.0f || squared.y <= 0.0f || squared.z <= 0.0f) return glm::vec3(i.color) * light.ambient + glm::vec3(i.emission);
    // A model matrix is a rotation times a scale: its inverse transpose carries the normals, and
    // an area grows by the scale's product times the length the inverse transpose gives a normal.
    const float volume = std::sqrt(squared.x * squared.y * squared.z);
    glm::vec3 sum(0.0f);
    float seen = 0.0f;
    for (const SurfaceSample& s : samples) {
        const glm::vec3 n = m * (s.normal / squared);
        const float length = glm::length(n);
        if (length <= 0.0f) continue;
        const glm::vec3 unit = n / length;
        const float shown = s.area * volume * length * std::max(unit.y, 0.0f);
        if (shown <= 0.0f) continue;
        const float facing = std::max(glm::dot(unit, -light.direction), 0.0f);
        sum += shown * (light.ambient + light.color * facing);
        seen += shown;
    }
    const glm::vec3 lit = seen > 0.0f ? sum / seen : light.ambient;
    return glm::vec3(i.color) * lit + glm::vec3(i.emission);
}

// How wide a convex outline is across its narrowest way (its area over its longest reach).
float narrowest(const std::vector<glm::vec2>& hull) {
    float area = 0.0f, longest = 0.0f;
    for (std::size_t k = 0; k < hull.size(); ++k) {
        area += cross(hull[0], hull[k], hull[(k + 1) % hull.size()]);
        for (std::size_t l = k + 1; l < hull.size(); ++l) longest = std::max(longest, glm::distance(hull[k], hull[l]));
    }
    return longest > 0.0f ? 0.5f * std::abs(area) / longest : 0.0f;
}

}  // namespace

MinimapPicture pictureMinimap(const FrameScene& frame, const CityLayerPlace& layer, unsigned layerTexture) {
    MinimapPicture picture;
    if (!frame.minimap) return picture;
    const MinimapSetup& m = *frame.minimap;
    const float extent = std::max(m.extent, 1.0f), half = m.extent * 0.5f;
    const glm::vec2 center(m.center.x, m.center.z);
    picture.layerTexture = layerTexture;
    picture.background = m.background;
    picture.pixels = m.pixels;
    const float span = std::max(layer.span, 1e-3f);
    picture.layerTopLeft = (center + glm::vec2(-half, half) - layer.origin) / span;
    picture.layerBottomRight = (center + glm::vec2(half, -half) - layer.origin) / span;

    const float pixelsPerMetre = static_cast<float>(m.pixels) / extent;
    // The view from above reached from 300 m over the minimap's object to 700 m under it.
    const float highest = m.center.y + 299.0f, lowest = m.center.y - 700.0f;
    auto toPicture = [&](glm::vec3 w) { return glm::vec2((w.x - center.x + half) / extent, (center.y + half - w.z) / extent); };
    for (std::size_t s = 0; s < frame.batches.size(); ++s) {
        const std::vector<glm::vec3> local = outlinePoints(static_cast<MeshShape>(s));
        const std::vector<SurfaceSample> surface = surfaceSamples(static_cast<MeshShape>(s));
        for (const MeshInstance& i : frame.batches[s].opaque) {
            if (i.scenery) continue;
            const glm::mat4& model = i.model;
            const float across = std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) + glm::dot(glm::vec3(model[1]), glm::vec3(model[1])) +
                                           glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
            if (across * pixelsPerMetre < 1.0f) continue;  // under a pixel of the minimap
            const glm::vec3 c(model[3]);
            const float reach = across * 0.5f;
            if (std::abs(c.x - center.x) > half + reach || std::abs(c.z - center.y) > half + reach) continue;
            if (c.y - reach > highest || c.y + reach < lowest) continue;
            MinimapMark mark;
            std::vector<glm::vec2> points;
            points.reserve(local.size());
            mark.top = -INFINITY;
            for (const glm::vec3& p : local) {
                const glm::vec3 w(model * glm::vec4(p, 1.0f));
                points.push_back(toPicture(w));
                mark.top = std::max(mark.top, w.y);
            }
            mark.outline = convexHull(std::move(points));
            // Seen edge on, or a line thinner than half a pixel (a stripe on the road), which the
            // minimap's pixels would mostly miss.
            if (mark.outline.size() < 3 || narrowest(mark.outline) * static_cast<float>(m.pixels) < 0.5f) continue;
            mark.color = seenFromAbove(i, surface, frame.light);
            picture.marks.push_back(std::move(mark));
        }
    }
    std::stable_sort(picture.marks.begin(), picture.marks.end(), [](const MinimapMark& a, const MinimapMark& b) { return a.top < b.top; });
    return picture;
}

RgbaImage composeMinimap(const MinimapPicture& picture, glm::ivec2 layerSize, const std::vector<std::uint8_t>& layerTexels) {
    RgbaImage image;
    const int n = picture.pixels;
    if (n <= 0) return image;
    image.width = image.height = n;
    image.pixels.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4);
    const bool haveLayer = layerSize.x > 0 && layerSize.y > 0 &&
                           layerTexels.size() >= static_cast<std::size_t>(layerSize.x) * static_cast<std::size_t>(layerSize.y) * 4;
    auto put = [&](int x, int y, glm::vec3 c) {
        const glm::u8vec3 b(glm::round(glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f)) * 255.0f));
        std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)) * 4];
        p[0] = b.r, p[1] = b.g, p[2] = b.b, p[3] = 255;
    };
    auto inside = [](const std::vector<glm::vec2>& hull, glm::vec2 q) {
        for (std::size_t k = 0; k < hull.size(); ++k) {
            if (cross(hull[k], hull[(k + 1) % hull.size()], q) < 0.0f) return false;
        }
        return true;
    };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const glm::vec2 p((static_cast<float>(x) + 0.5f) / n, 1.0f - (static_cast<float>(y) + 0.5f) / n);
            glm::vec3 c = picture.background;
            const glm::vec2 uv = picture.layerTopLeft + p * (picture.layerBottomRight - picture.layerTopLeft);
            if (haveLayer && uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f) {
                const int tx = std::min(static_cast<int>(uv.x * layerSize.x), layerSize.x - 1);
                const int ty = std::min(static_cast<int>(uv.y * layerSize.y), layerSize.y - 1);
                const std::uint8_t* t = &layerTexels[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(layerSize.x) + static_cast<std::size_t>(tx)) * 4];
                c = glm::vec3(t[0], t[1], t[2]) / 255.0f;
            }
            for (const MinimapMark& m : picture.marks) {
                if (inside(m.outline, p)) c = m.color;
            }
            put(x, y, c);
        }
    }
    return image;
}

}  // namespace iron
