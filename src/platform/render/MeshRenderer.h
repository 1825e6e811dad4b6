#pragma once
// A procedural mesh drawn at its object: a box, cylinder, cone, sphere, capsule, plane or wedge
// that fills the box `size` around `center` (local units, the object's scale applies on top).
// Shapes stand along the local y axis; the plane faces up; the wedge rises towards +z.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/BoxSetRenderer.h"
#include "platform/render/RenderList.h"
#include "platform/render/Surface.h"

namespace iron {

// Count is no shape: it is how many there are (arrays by shape are this long).
enum class MeshShape { Box, Cylinder, Cone, Sphere, Capsule, Plane, Wedge, Count };
inline constexpr std::size_t kMeshShapeCount = static_cast<std::size_t>(MeshShape::Count);

// The shape a scene file names ("box", "cylinder", ...), or nothing for an unknown name.
std::optional<MeshShape> meshShapeNamed(std::string_view name);
// Every shape name, comma separated (for error lines).
const char* meshShapeNames();

class MeshRenderer : public Drawable {
public:
    std::string mesh = "box";
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    glm::vec3 color{0.8f};
    glm::vec3 emission{0.0f};
    float transparency = 0.0f;
    bool castShadows = true;
    // Part of the fixed scenery (roads, ground, lamps): it never moves, so the minimap draws it
    // once into its city layer instead of every frame.
    bool scenery = false;
    bool detail = false;  // part of the fuller look (RenderList::setDetail)

    // The shape `mesh` names; an unknown name draws nothing (and is one error line when enabled).
    std::optional<MeshShape> shape() const { return meshShapeNamed(mesh); }
    Surface surface() const { return {color, emission, transparency}; }
    // Unit shape to world: the object's transform, then `center` and `size`.
    glm::mat4 modelMatrix() const;

    void onEnable();
    static void describe(TypeBuilder<MeshRenderer>& t);
};

}  // namespace iron
