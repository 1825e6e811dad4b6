// Scene files as the loader reads them: any bytes must end in a loaded scene or one error line,
// never a crash, a hang or a scene left half replaced. A scene that loads also plays a few frames.

#include <cstddef>
#include <cstdint>

#include "FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::FuzzGame game;
    game.beginInput();
    if (game.scenes().loadSceneText(game.world(), fuzzing::asText(data, size), "Fuzzed.json")) game.frames(3);
    return 0;
}
