/*
 * Builds the matrices that take a world point to GL clip space, projects points to pixels with
 * them, and picks the camera a frame is seen through. Both matrices are worked out anew on each
 * call, so a change to pixelSize or shake shows at once.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"

namespace iron {

glm::mat4 Camera::view() const {
    const Transform& t = transform();
    // World to camera: the camera looks down its +z; flip z so GL's clip space (looking down -z) fits.
    const glm::mat4 worldToCamera =
        glm::inverse(glm::translate(glm::mat4(1.0f), t.position() + shake) * glm::mat4_cast(t.rotation()));
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

glm::mat4 Camera::projection() const {
    const float aspect = pixelSize.y > 0.0f ? pixelSize.x / pixelSize.y : 1.0f;
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::worldToScreen(const glm::vec3& world) const {
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const glm::vec4 clip = projection() * view() * glm::vec4(world, 1.0f);
    // clip.w is the distance along the view, so near zero the divide would blow up; the screen's
    // middle stands in.
    if (std::abs(clip.w) < 1e-12f) return {pixelSize * 0.5f, local.z};
    // Behind the camera w is negative and the divide mirrors x and y, so check the returned z
    // first.
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // NDC -1 to 1 becomes 0 to the pixel size: x = 0.5 on 1280 pixels gives 1.5 * 0.5 * 1280 =
    // 960.
    return {(ndc.x + 1.0f) * 0.5f * pixelSize.x, (ndc.y + 1.0f) * 0.5f * pixelSize.y, local.z};
}

Camera* taggedMainCamera(const World& world) {
    const SceneObject* object = world.get(world.findWithTag(kMainCameraTag));
    Camera* camera = object != nullptr ? object->getComponent<Camera>().get() : nullptr;
    return camera != nullptr && camera->enabled() ? camera : nullptr;
}

Camera* mainCamera(World& world) {
    if (Camera* tagged = taggedMainCamera(world)) return tagged;
    Ref<Camera> any = world.findObjectOfType<Camera>();
    return any && any->enabled() ? any.get() : nullptr;
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.name("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("pixelSize", &Camera::pixelSize);
}

}  // namespace iron
