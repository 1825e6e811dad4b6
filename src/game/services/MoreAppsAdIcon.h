#pragma once
// An icon ad of a fixed placement on this object.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class MoreAppsAdIcon : public iron::Component {
public:
    int sceneIndex = 0;  // the placement of the icon

    void onEnable();
    void onDisable();
    static void describe(iron::TypeBuilder<MoreAppsAdIcon>& t);
};

}  // namespace ironshift
