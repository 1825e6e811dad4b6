#pragma once
// Store-page buttons: each turns the button on its own object into one that opens a store page
// through the ad facade (whose links come from the ad SDK). They send no analytics event and play
// no sound of their own.

#include "game/services/MoreGames.h"
#include "game/services/RateUS.h"
