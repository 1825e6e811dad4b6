#pragma once
// The player's health on the HUD. The points are the one DamageManager health every form of the
// player shares; each frame they are handed to the PlayerHealth on the same object as a share of
// the starting points (0 to 100), so its progress image fills as PlayerHealth shows any health.
// A hit flashes the bar for a moment. With high-contrast labels on, the bar's track is opaque and
// its fill the bright colour, so it reads over any sky. The bar is on screen while the level's
// timer is: from the mission's Start, and not behind the dialogs that hide the timer.

#include "platform/core/ComponentKit.h"
#include "platform/ui/Image.h"

namespace ironshift {

class PlayerHealth;

class HealthBar : public iron::Component {
public:
    iron::Ref<PlayerHealth> health;  // shows the points (its healthProgress is the fill)
    iron::ObjectRef bar;             // what is drawn: shown while `shownWith` is
    iron::Ref<iron::Image> track;    // the bar's background, flashed on a hit
    iron::ObjectRef shownWith;       // the level timer's panel
    float flashSeconds = 0.35f;      // how long a hit lights the bar, in real seconds

    // The player's points now: those of the current form, else of any form in play; 0 once none is.
    static int playerPoints(iron::World& world);
    // Whether the bar is lit by a recent hit.
    bool flashing() const { return flashLeft_ > 0.0f; }

    void onStart();
    void onFrame();

    static void describe(iron::TypeBuilder<HealthBar>& t);

private:
    void paint(bool highContrast);

    int lastPoints_ = -1;    // the points seen in the last frame (-1: none yet)
    float flashLeft_ = 0.0f;  // real seconds the flash still lasts
};

}  // namespace ironshift
