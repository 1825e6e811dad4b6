#pragma once
// The banner of the screen's placement.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class ShowSmartBanner : public iron::Component {
public:
    void onEnable();
    static void describe(iron::TypeBuilder<ShowSmartBanner>& t);
};

}  // namespace ironshift
