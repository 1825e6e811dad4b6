#pragma once
// A mission-fail zone: when the player ("Player") enters its trigger, the failure dialog is asked
// for. Anything else passes through.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class MissionFail : public iron::Component {
public:
    void onTrigger(const iron::Contact& contact);
    static void describe(iron::TypeBuilder<MissionFail>& t);
};

}  // namespace ironshift
