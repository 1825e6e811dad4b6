#pragma once
// Turns its object about one of its own axes at a steady rate: rotor blades, a transformation
// figure on its turntable.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class Spinner : public iron::Component {
public:
    glm::vec3 axis{0.0f, 1.0f, 0.0f};  // in the object's own space
    float speed = 360.0f;              // degrees per second

    void onFrame();

    static void describe(iron::TypeBuilder<Spinner>& t);
};

}  // namespace ironshift
