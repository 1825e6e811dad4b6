#pragma once
// Store-page buttons: each turns the button on its own object into one that opens a store page
// through the ad facade (whose links come from the ad SDK). They send no analytics event and play
// no sound of their own.

#include "platform/core/ComponentKit.h"
#include "platform/ui/Button.h"

namespace ironshift {

// Opens the game's store page.
class RateUS : public iron::Component {
public:
    // Takes this object's button and adds the listener, bound to the facade found now.
    void onStart();
    static void describe(iron::TypeBuilder<RateUS>& t);

private:
    iron::Ref<iron::Button> RateUSButton;
};

// Opens the developer's store page.
class MoreGames : public iron::Component {
public:
    void onStart();
    static void describe(iron::TypeBuilder<MoreGames>& t);

private:
    iron::Ref<iron::Button> MoreAppsButton;
};

}  // namespace ironshift
