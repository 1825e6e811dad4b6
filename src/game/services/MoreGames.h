#pragma once
// Opens the developer's store page.

#include "platform/core/ComponentKit.h"
#include "platform/ui/Button.h"

namespace ironshift {

class MoreGames : public iron::Component {
public:
    void onStart();
    static void describe(iron::TypeBuilder<MoreGames>& t);

private:
    iron::Ref<iron::Button> MoreAppsButton;
};

}  // namespace ironshift
