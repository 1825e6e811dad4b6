#pragma once
// Begins play as soon as the level scene starts: the objective line for the scene, the level
// timer running, the follow camera on its start view and the heads-up display shown. Then it
// switches its own object off.

#include "platform/core/ComponentKit.h"
#include "platform/ui/Text.h"

namespace ironshift {

class Start_game : public iron::Component {
public:
    iron::ObjectRef maincam;             // what the follow camera looks at when play begins
    iron::Ref<iron::Text> statementtxt;  // the objective line, chosen by the scene's build index

    // Switches the follow camera on, then begins play.
    void onStart();

    // Begins play: objective line, timer, camera at distance 27.5 and height 10, heads-up display;
    // then this object goes inactive.
    void stopstartanim();

    // The objective line for a scene's build index, or nullptr to keep the scene's own text.
    static const char* statementFor(int buildIndex);

    static void describe(iron::TypeBuilder<Start_game>& t);
};

}  // namespace ironshift
