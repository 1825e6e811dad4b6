#pragma once
// Keeps its own object turned towards the player: every frame its forward axis points at the
// position of `player`.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class Lookat : public iron::Component {
public:
    iron::ObjectRef player;  // the object to face

    // Turns towards the player.
    void onFrame();

    static void describe(iron::TypeBuilder<Lookat>& t);
};

}  // namespace ironshift
