#pragma once
// The unlock display of the list screens: the first `open` entries get an interactable button
// and lose their lock overlay (the entry's first child), their name centred again (a locked one's
// sits above the overlay); the others stay as the scene made them.

#include <vector>

#include "platform/core/Handle.h"

namespace ironshift {

void showUnlocked(const std::vector<iron::ObjectRef>& entries, int open);

}  // namespace ironshift
