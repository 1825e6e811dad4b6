/*
 * Adds the RecordingNote component to the type registry the caller passes in.
 */
#include "game/replay/ReplayTypes.h"

#include "game/replay/RecordingNote.h"

namespace ironshift {

void registerReplayTypes(iron::TypeRegistry& registry) { registry.add<RecordingNote>(); }

}  // namespace ironshift
