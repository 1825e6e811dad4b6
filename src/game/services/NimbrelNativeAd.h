#pragma once
// A native ad of the screen's placement inside this object.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class NimbrelNativeAd : public iron::Component {
public:
    void onEnable();
    void onDisable();
    static void describe(iron::TypeBuilder<NimbrelNativeAd>& t);
};

}  // namespace ironshift
