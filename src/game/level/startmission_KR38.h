#pragma once
// The mission dialog's start button. It owns the shared flag that keeps the back key from opening
// the pause dialog.

#include "platform/core/World.h"

namespace ironshift {

class startmission_KR38 : public iron::Component {
public:
    // While true the back key does not open the pause dialog. True at program start, set by every
    // level dialog that opens, cleared only by Resume; a level start does not reset it.
    static bool again;

    // Restores the program-start value (true).
    static void resetStatics();
    // Makes "startmission_KR38"."again" reachable.
    static void registerStatics(iron::TypeRegistry& registry);
    static void describe(iron::TypeBuilder<startmission_KR38>& t);
};

}  // namespace ironshift
