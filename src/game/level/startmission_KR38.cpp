#include "game/level/startmission_KR38.h"

namespace ironshift {

bool startmission_KR38::again = true;

void startmission_KR38::resetStatics() { again = true; }

void startmission_KR38::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic("startmission_KR38", "again", &again);
    registry.addStaticReset(&startmission_KR38::resetStatics);
}

void startmission_KR38::describe(iron::TypeBuilder<startmission_KR38>& t) { t.name("startmission_KR38"); }

}  // namespace ironshift
