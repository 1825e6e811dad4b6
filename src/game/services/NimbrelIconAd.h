#pragma once
// An icon ad of the screen's placement on this object.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class NimbrelIconAd : public iron::Component {
public:
    void onEnable();
    void onDisable();
    static void describe(iron::TypeBuilder<NimbrelIconAd>& t);
};

}  // namespace ironshift
