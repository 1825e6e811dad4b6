/*
 * Ties the mesh names used in scene data to MeshShape values and places the unit shape in the
 * world. The name stays a string on the component and is looked up whenever shape() is called, so
 * changing `mesh` later takes effect without enabling again.
 */
#include "platform/render/MeshRenderer.h"
#include "platform/core/World.h"

#include <array>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace iron {

namespace {
// A new shape needs an entry here and its name in meshShapeNames; a list shorter than the array
// still compiles.
constexpr std::array<std::pair<std::string_view, MeshShape>, kMeshShapeCount> kShapes{{
    {"box", MeshShape::Box},
    {"cylinder", MeshShape::Cylinder},
    {"cone", MeshShape::Cone},
    {"sphere", MeshShape::Sphere},
    {"capsule", MeshShape::Capsule},
    {"plane", MeshShape::Plane},
    {"wedge", MeshShape::Wedge},
}};
}  // namespace

// The match is exact, upper and lower case included.
std::optional<MeshShape> meshShapeNamed(std::string_view name) {
    for (const auto& [n, shape] : kShapes) {
        if (n == name) return shape;
    }
    return std::nullopt;
}

const char* meshShapeNames() { return "box, cylinder, cone, sphere, capsule, plane, wedge"; }

// Applied to a vertex from right to left: size, then center, then the object's transform. With
// size (1, 4, 1) and center (0, 2, 0), y = -0.5 becomes -2 and then 0, so the shape stands on the
// object's origin.
glm::mat4 MeshRenderer::modelMatrix() const { return glm::scale(glm::translate(transform().localToWorld(), center), size); }

void MeshRenderer::onEnable() {
    if (!shape()) {
        world().log().error(std::string("MeshRenderer on \"") + object().name() + "\": unknown mesh \"" + mesh + "\" (one of " +
                            meshShapeNames() + ")");
    }
    // Runs even after the error, so the component is listed and can draw once its name is valid.
    Drawable::onEnable();
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.name("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("size", &MeshRenderer::size)
        .field("center", &MeshRenderer::center);
    surfaceFields(t);
    t.field("castShadows", &MeshRenderer::castShadows).field("scenery", &MeshRenderer::scenery).field("detail", &MeshRenderer::detail);
}

void BoxSetRenderer::describe(TypeBuilder<BoxSetRenderer>& t) {
    t.name("BoxSetRenderer").field("mesh", &BoxSetRenderer::mesh);
    surfaceFields(t);
    t.field("colors", &BoxSetRenderer::colors).field("castShadows", &BoxSetRenderer::castShadows).field("detail", &BoxSetRenderer::detail);
}

}  // namespace iron
