/*
 * Turns its object to face the player's current position each frame; `player` must be set.
 */
#include "game/player/Lookat.h"
#include "platform/core/World.h"

namespace ironshift {

void Lookat::onFrame() { transform().lookAt(player->transform().position()); }

void Lookat::describe(iron::TypeBuilder<Lookat>& t) { t.name("Lookat").field("player", &Lookat::player); }

}  // namespace ironshift
