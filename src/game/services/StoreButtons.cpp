/*
 * Connects two store-page buttons to the ad facade when their components start; a click then calls
 * RateUs or MoreApps there.
 */
#include "game/services/StoreButtons.h"

#include "game/services/NimbrelAds.h"
#include "platform/core/World.h"

namespace ironshift {

// The listener holds its own copy of the reference taken here, so a click uses the facade found at
// the start and does not look up a newer one.
void RateUS::onStart() {
    RateUSButton = getComponent<iron::Button>();
    iron::Ref<NimbrelAds> facade = NimbrelAds::Instance(world());
    RateUSButton->addListener([facade] { facade->RateUs(); });
}

void RateUS::describe(iron::TypeBuilder<RateUS>& t) { t.name("RateUS").state("RateUSButton", &RateUS::RateUSButton); }

void MoreGames::onStart() {
    MoreAppsButton = getComponent<iron::Button>();
    iron::Ref<NimbrelAds> facade = NimbrelAds::Instance(world());
    MoreAppsButton->addListener([facade] { facade->MoreApps(); });
}

void MoreGames::describe(iron::TypeBuilder<MoreGames>& t) {
    t.name("MoreGames").state("MoreAppsButton", &MoreGames::MoreAppsButton);
}

}  // namespace ironshift
