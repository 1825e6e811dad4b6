#include "game/player/Lookat.h"

namespace ironshift {

void Lookat::onFrame() { transform().lookAt(player->transform().position()); }

void Lookat::describe(iron::TypeBuilder<Lookat>& t) { t.name("Lookat").field("player", &Lookat::player); }

}  // namespace ironshift
