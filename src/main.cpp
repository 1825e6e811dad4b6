// The executable: the engine layer's program with the game's types registered, its assets found
// beside it or under its install prefix.

#include <iostream>

#include "game/GameTypes.h"
#include "game/demo/DemoPilot.h"
#include "game/replay/RunDigest.h"
#include "platform/app/AppMain.h"
#include "platform/app/host/AssetLocator.h"

int main(int argc, char** argv) {
    const std::filesystem::path assets =
        iron::findAssetDir(iron::runningExecutable(argc > 0 ? argv[0] : nullptr), {IRONSHIFT_SOURCE_ASSET_DIR, IRONSHIFT_INSTALLED_ASSET_DIR});
    return iron::runApp(argc, argv, {ironshift::registerGameTypes, assets, ironshift::startDemo, ironshift::runDigest, ironshift::runOutcome,
                                     ironshift::runLevel}, std::cout, std::cerr);
}
