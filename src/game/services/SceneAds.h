#pragma once
// The scene ad components: each sits on a screen or panel and asks the ad facade for its
// placement when its object is enabled, disabled or destroyed. They call the facade through
// NimbrelAds::Instance at the moment of the event. The icon, native and more-apps icon components
// skip their request when no scene holds a facade; the others need one, and without it their
// handler stops at its first request (one missing-reference line).
//
// "The icon-ad step": when an active NimbrelIconAd is in the scene, its hide (or show) step runs
// as if its object had been disabled (or enabled), so a big banner or a panel never sits on an
// icon ad.

#include "game/services/BackToMainMenuAd.h"
#include "game/services/BannerPostion.h"
#include "game/services/LoadingAd.h"
#include "game/services/MoreAppsAdIcon.h"
#include "game/services/NimbrelIconAd.h"
#include "game/services/NimbrelNativeAd.h"
#include "game/services/PanelAds.h"
#include "game/services/PrivacyPolicyAd.h"
#include "game/services/SelectionSceneAds.h"
#include "game/services/ShowSmartBanner.h"
#include "platform/core/ComponentKit.h"

namespace ironshift {

// Registers the scene ad components, the store-page buttons and the facade, with their statics.
void registerAdTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
