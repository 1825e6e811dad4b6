#include "platform/app/run/EngineSystems.h"

#include <memory>

#include "platform/audio/AudioSourceList.h"
#include "platform/core/World.h"
#include "platform/input/KeyBinding.h"
#include "platform/packages/JoystickEvents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderList.h"
#include "platform/render/Sky.h"
#include "platform/sdk/HouseAds.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/NoticeBoard.h"
#include "platform/ui/UiInput.h"

namespace iron {

void installEngineSystems(World& world, const EngineSystemsConfig& config) {
    Sky::install(world);
    EngineRegistry& services = world.services();
    services.provide(std::make_shared<NoticeBoard>());
    services.provide(std::make_shared<JoystickEvents>());
    // The ad SDK's stand-in is a service for the game's facade and a system that keeps its
    // placeholders.
    auto ads = std::make_shared<HouseAds>(config.ads);
    services.provide<AdMediation>(ads);
    services.provide<HouseAds>(ads);
    installAudio(world, config.audio);
    services.provide(std::make_shared<AudioSourceList>());
    services.provide(std::make_shared<PhysicsWorld>(world));
    services.provide(std::make_shared<RenderList>());
    services.provide(std::make_shared<UiInput>());
    services.provide(std::make_shared<KeyBindings>());
    // After the touches and key bindings: it presses only what they left alone.
    services.provide(std::make_shared<FocusNavigator>());
}

}  // namespace iron
