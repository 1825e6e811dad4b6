/*
 * Hands the world its own object and the delay at start, and keeps no countdown itself.
 */
#include "game/world/RemoveAfter.h"
#include "platform/core/World.h"

namespace ironshift {

void RemoveAfter::onStart() { world().destroy(objectRef(), seconds); }

void RemoveAfter::describe(iron::TypeBuilder<RemoveAfter>& t) { t.name("RemoveAfter").field("seconds", &RemoveAfter::seconds); }

}  // namespace ironshift
