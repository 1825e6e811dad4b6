/*
 * Places the camera after the frame handlers: it derives a wanted heading and height from the
 * target, eases the camera's present ones towards them and builds the new position from the
 * result. The preset methods go through CameraSwitch, which replaces target, distance and height,
 * so the camera itself moves at the next onLateFrame.
 */
#include "game/player/SmoothFollow.h"

#include "platform/core/MathConventions.h"
#include "platform/core/World.h"

namespace ironshift {

void SmoothFollow::onLateFrame() {
    if (!target) return;
    const iron::Transform& followed = target->transform();
    const float dt = time().deltaTime;

    const float wantedHeading = followed.eulerAngles().y + X;
    const float wantedHeight = followed.position().y + height;

    // The camera's own transform holds the easing state, so its heading and height must be read
    // before setPosition and lookAt change them. With rotationDamping 3 and a frame of 0.02 s, the
    // heading closes 0.06 of the remaining gap.
    iron::Transform& camera = transform();
    // Only heading and height are eased; the distance applies at once.
    const float heading = iron::lerpAngle(camera.eulerAngles().y, wantedHeading, rotationDamping * dt);
    const float currentHeight = iron::lerp(camera.position().y, wantedHeight, heightDamping * dt);

    const glm::quat turn = iron::eulerToQuat({0.0f, heading, 0.0f});
    glm::vec3 position = followed.position() - turn * iron::kForward * distance;
    // The height computed from the target is replaced here, otherwise the easing of the height
    // would be lost.
    position.y = currentHeight;
    camera.setPosition(position);
    camera.lookAt(followed.position());
}

void SmoothFollow::CameraSwitch(iron::ObjectRef setcam, float setdistance, float setheight) {
    target = setcam;
    distance = setdistance;
    height = setheight;
}

void SmoothFollow::player_cams() { CameraSwitch(playercam, 0.0f, 0.0f); }

void SmoothFollow::player_cams1() { CameraSwitch(playercam1, 9.0f, 3.0f); }

void SmoothFollow::Truck_Cam_rotation() { CameraSwitch(truck_camrotation, 4.52f, 1.79f); }

void SmoothFollow::describe(iron::TypeBuilder<SmoothFollow>& t) {
    t.name("SmoothFollow")
        .field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("heightDamping", &SmoothFollow::heightDamping)
        .field("rotationDamping", &SmoothFollow::rotationDamping)
        .field("X", &SmoothFollow::X)
        .field("truck_camrotation", &SmoothFollow::truck_camrotation)
        .field("playercam", &SmoothFollow::playercam)
        .field("playercam1", &SmoothFollow::playercam1)
        .method("player_cams", &SmoothFollow::player_cams)
        .method("player_cams1", &SmoothFollow::player_cams1)
        .method("Truck_Cam_rotation", &SmoothFollow::Truck_Cam_rotation);
}

}  // namespace ironshift
