#pragma once
// A camera: field of view, clip planes and the pixel size of what it renders to, with the
// world-to-screen projection (pixels, origin at the bottom left, z = depth along the view).

#include <glm/glm.hpp>

#include "platform/core/Tags.h"
#include "platform/core/ComponentKit.h"

namespace iron {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, in degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec2 pixelSize{1280.0f, 720.0f};
    // Moves the view off the camera's place for this frame only (a blast's shake); the object's
    // transform, which follow cameras steer by, stays where it is.
    glm::vec3 shake{0.0f};

    // The point in screen pixels (x right, y up from the bottom left) and its depth in front of
    // the camera; a negative z means the point is behind it.
    glm::vec3 worldToScreen(const glm::vec3& world) const;
    // The view and projection matrices (left-handed view, GL clip space).
    glm::mat4 view() const;
    glm::mat4 projection() const;

    static void describe(TypeBuilder<Camera>& t);
};

// The main camera: the enabled Camera on the object tagged kMainCameraTag; null when there is none
// (what the game aims and marks by).
Camera* taggedMainCamera(const World& world);
// The camera a frame is seen through: the main camera, else the first enabled one on an active
// object (a scene without a tagged camera still draws); null when there is none.
Camera* mainCamera(World& world);

// The sky: the material the renderer draws behind everything (set on the world).
// Animation controllers live in Animator.h.

}  // namespace iron
