#pragma once
// Where a banner is drawn on a screen: in the slot the screen keeps for it, or else in the first
// of its usual places (the big banners' corners, the bottom edge for the others, then the other
// edges, each a little smaller in turn) that meets no control, no label, no counter or gauge (the
// health bar) of the screen's own and no other ad's card. An ad never covers what the player reads
// or presses: when no place is clear, the banner is not drawn on this screen (it stays up, as
// asked).

#include <optional>

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/ui/UiLayout.h"

namespace iron {

// Whether an object is part of an ad's card (the house ads' widgets are named "HouseAd ...").
bool isAdWidget(const ObjectRef& object);

// The pixel rect for a banner of `placement` on a screen of `screen` pixels, laid out as `laidOut`
// (layoutUi of the world at that size), or none when nothing is clear. `slot` is the screen's own
// place for it, tried first; `otherAds` are the pixel rects of the icon and card ads up on it.
std::optional<UiRect> clearBannerRect(const std::vector<UiElement>& laidOut, glm::vec2 screen, int placement,
                                      std::optional<UiRect> slot, const std::vector<UiRect>& otherAds = {});

}  // namespace iron
