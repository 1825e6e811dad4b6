/*
 * Opens the first entries of a list by enabling their buttons and hiding their first child. It
 * never locks an entry again, so those past the count keep the state they had.
 */
#include "game/menus/UnlockDisplay.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"

namespace ironshift {

void showUnlocked(const std::vector<iron::ObjectRef>& entries, int open) {
    // Capped at the list's size, so a count of 6 with five entries opens five; zero or less opens
    // none.
    const int count = std::min(open, static_cast<int>(entries.size()));
    for (int i = 0; i < count; ++i) {
        iron::SceneObject& entry = *entries[static_cast<std::size_t>(i)];
        entry.getComponent<iron::Button>()->interactable = true;
        entry.transform().children().at(0)->setActive(false);
    }
}

}  // namespace ironshift
