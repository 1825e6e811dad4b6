/*
 * Turns the banner on and leaves the launch scene through a delayed call. The text given to invoke
 * is the name describe registers for OpenMainMenu, so the two have to change together.
 */
#include "game/menus/LaunchSplash.h"

#include "game/menus/SceneOrder.h"
#include "platform/core/World.h"

namespace ironshift {

void LaunchSplash::onStart() {
    ShowBanner();
    invoke("OpenMainMenu", wait);
}

void LaunchSplash::ShowBanner() { banner->setActive(true); }

void LaunchSplash::OpenMainMenu() { world().loadScene(SceneOrder::kMainMenu); }

void LaunchSplash::describe(iron::TypeBuilder<LaunchSplash>& t) {
    using C = LaunchSplash;
    t.name("LaunchSplash")
        .field("wait", &C::wait)
        .field("banner", &C::banner)
        .method("ShowBanner", &C::ShowBanner)
        .method("OpenMainMenu", &C::OpenMainMenu);
}

}  // namespace ironshift
