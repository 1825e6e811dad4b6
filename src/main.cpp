// The executable: the engine layer's program with the game's types registered.

#include <iostream>

#include "game/GameTypes.h"
#include "game/demo/DemoPilot.h"
#include "platform/app/AppMain.h"

int main(int argc, char** argv) {
    return iron::runApp(argc, argv, {ironshift::registerGameTypes, IRONSHIFT_ASSET_DIR, ironshift::startDemo}, std::cout, std::cerr);
}
