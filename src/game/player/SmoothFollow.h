#pragma once
// The follow camera, on the main camera. It keeps the camera behind and above a target, eases
// its heading and height towards the target's, applies the distance at once and always looks at
// the target. Other components retarget it with CameraSwitch; while disabled (the bike camera has
// taken over) it leaves the camera alone. The place that gives is then kept out of buildings: a
// sphere cast from the target to it pulls the camera in to the first wall or roof at once, and
// lets it ease back out when the way is clear.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class SmoothFollow : public iron::Component {
public:
    iron::ObjectRef target;             // the followed transform
    float distance = 5.0f;              // horizontal distance behind the target
    float height = 2.0f;                // height above the target's position
    float heightDamping = 2.0f;         // height easing rate, per second
    float rotationDamping = 3.0f;       // heading easing rate, per second
    float X = 0.0f;                     // degrees added to the target's heading
    iron::ObjectRef truck_camrotation;  // target of Truck_Cam_rotation
    iron::ObjectRef playercam;          // target of player_cams
    iron::ObjectRef playercam1;         // target of player_cams1

    // The follow step, after every frame handler.
    void onLateFrame();

    // Sets target, distance and height together; the next follow step moves towards the view.
    void CameraSwitch(iron::ObjectRef setcam, float setdistance, float setheight);
    // playercam at distance 0, height 0.
    void player_cams();
    // playercam1 at distance 9, height 3.
    void player_cams1();
    // truck_camrotation at distance 4.52, height 1.79.
    void Truck_Cam_rotation();

    static void describe(iron::TypeBuilder<SmoothFollow>& t);

    // The camera stands closer to its target than the follow would put it, short of scenery.
    bool pulledIn() const { return pulledIn_; }

private:
    // Where the camera goes instead of `place` so it stays out of scenery, seen from `focus`.
    glm::vec3 keepOutOfScenery(glm::vec3 focus, glm::vec3 place, float dt);

    bool pulledIn_ = false;
    float reach_ = 0.0f;            // distance from the target the camera stands at while pulled in
    glm::vec3 placed_{0.0f};        // where the last step put the camera
    float followHeading_ = 0.0f;    // the follow's own heading and height in the last step
    float followHeight_ = 0.0f;
};

}  // namespace ironshift
