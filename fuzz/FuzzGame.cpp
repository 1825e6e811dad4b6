/*
 * Builds a game world on a temporary data folder and keeps it for many inputs. The constructor
 * fills a WorldConfig and gives it to the builder; after that, beginInput resets shared state and
 * frames advances the world.
 */
#include "FuzzGame.h"

#include <cstdlib>
#include <iostream>

#include "game/GameTypes.h"

namespace fuzzing {

namespace {

iron::DataFolder makeFolder() {
    iron::Checked<iron::DataFolder> folder = iron::DataFolder::temporary();
    if (!folder) {
        std::cerr << "fuzz: " << folder.error() << "\n";
        std::abort();
    }
    return std::move(*folder);
}

}  // namespace

const std::filesystem::path& FuzzGame::scratch() {
    static iron::DataFolder folder = makeFolder();
    return folder.path();
}

FuzzGame::FuzzGame(std::filesystem::path assetDir) : data_(makeFolder()) {
    iron::WorldConfig config;
    config.assetDir = assetDir.empty() ? std::filesystem::path(IRONSHIFT_ASSET_DIR) : std::move(assetDir);
    // data_ is declared before builder_, so the folder is made first and outlives the world that
    // uses it.
    config.dataDir = data_->path();
    config.registerGame = ironshift::registerGameTypes;
    config.logToStderr = false;
    builder_ = std::make_unique<iron::WorldBuilder>(config);
    world().log().setKeepLimit(256);
}

void FuzzGame::beginInput() {
    builder_->types().resetStatics();
    world().time().timeScale = 1.0f;
    world().log().clear();
}

void FuzzGame::frames(int count) {
    // A quit request ends the loop early, so fewer than `count` frames may run.
    for (int i = 0; i < count && !world().quitRequested(); ++i) world().step(1.0f / 60.0f);
}

}  // namespace fuzzing
