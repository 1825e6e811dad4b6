#pragma once
// Opens the game's store page.

#include "platform/core/ComponentKit.h"
#include "platform/ui/Button.h"

namespace ironshift {

class RateUS : public iron::Component {
public:
    // Takes this object's button and adds the listener, bound to the facade found now.
    void onStart();
    static void describe(iron::TypeBuilder<RateUS>& t);

private:
    iron::Ref<iron::Button> RateUSButton;
};

}  // namespace ironshift
