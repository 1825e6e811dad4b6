#include "game/menus/LaunchSplash.h"

#include "game/menus/SceneOrder.h"

namespace ironshift {

void LaunchSplash::onStart() { invoke("OpenMainMenu", wait); }

void LaunchSplash::OpenMainMenu() { world().loadScene(SceneOrder::kMainMenu); }

void LaunchSplash::describe(iron::TypeBuilder<LaunchSplash>& t) {
    t.name("LaunchSplash").field("wait", &LaunchSplash::wait).method("OpenMainMenu", &LaunchSplash::OpenMainMenu);
}

}  // namespace ironshift
