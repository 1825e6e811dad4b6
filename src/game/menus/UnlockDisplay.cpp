#include "game/menus/UnlockDisplay.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ironshift {

void showUnlocked(const std::vector<iron::ObjectRef>& entries, int open) {
    const int count = std::min(open, static_cast<int>(entries.size()));
    for (int i = 0; i < count; ++i) {
        iron::SceneObject& entry = *entries[static_cast<std::size_t>(i)];
        entry.getComponent<iron::Button>()->interactable = true;
        // The "Locked" strip by name (an entry with a picture holds it second), else its first child.
        const iron::ObjectRef lock = entry.transform().find("Lock");
        (lock ? lock : entry.transform().children().at(0))->setActive(false);
        // A locked entry's name sits above its "Locked" strip; an open one's in the middle, unless
        // the entry shows a picture under its name.
        if (entry.transform().find("Picture")) continue;
        if (iron::Ref<iron::Text> name = entry.getComponent<iron::Text>()) name->alignment = iron::TextAlignment::MiddleCenter;
    }
}

}  // namespace ironshift
