// The render side's sky keeps the material the scene or the game sets on the world.

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Sky.h"

namespace {

using namespace iron;

TEST(Sky, TakesOverTheWorldsSkyMaterialAndFollowsIt) {
    TypeRegistry registry;
    World world(registry);
    world.setSky(Material{"sky_mode3"});  // set while the world only keeps names
    Sky& sky = Sky::install(world);
    EXPECT_EQ(&Sky::install(world), &sky);  // installed once
    EXPECT_EQ(sky.material().name, "sky_mode3");

    world.setSky(Material{"sky_mode2"});  // as the game's mode table does
    EXPECT_EQ(sky.material().name, "sky_mode2");
    EXPECT_EQ(world.sky().name, "sky_mode2");

    world.unloadScene();  // the next scene starts without a sky until it names one
    EXPECT_TRUE(sky.material().name.empty());
}

}  // namespace
