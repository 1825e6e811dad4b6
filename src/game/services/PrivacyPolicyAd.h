#pragma once
// The privacy panel: no banner or icon ad while it is open.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class PrivacyPolicyAd : public iron::Component {
public:
    void onEnable();
    void onDisable();
    static void describe(iron::TypeBuilder<PrivacyPolicyAd>& t);
};

}  // namespace ironshift
