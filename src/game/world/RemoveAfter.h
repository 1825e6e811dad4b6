#pragma once
// Removes its object a set time after it starts: explosions and other one-off effects whose
// spawner leaves their end to the template.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class RemoveAfter : public iron::Component {
public:
    float seconds = 2.0f;  // of game time, from the start

    void onStart();

    static void describe(iron::TypeBuilder<RemoveAfter>& t);
};

}  // namespace ironshift
