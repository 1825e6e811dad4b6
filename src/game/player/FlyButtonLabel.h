#pragma once
// The take-off button's label says what pressing it does for the current form: a form on the
// ground takes off ("Fly"); the helicopter and the plane are already in the air (no gravity) and
// set off cruising ahead ("Cruise").

#include <string>

#include "platform/core/ComponentKit.h"

namespace ironshift {

class FlyButtonLabel : public iron::Component {
public:
    std::string groundText = "Fly";
    std::string airborneText = "Cruise";

    void onFrame();
    static void describe(iron::TypeBuilder<FlyButtonLabel>& t);
};

}  // namespace ironshift
