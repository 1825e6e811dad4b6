/*
 * Steps an empty world once, passing unless it throws or crashes.
 */
#include <gtest/gtest.h>
#include "platform/core/World.h"
TEST(Smoke, Builds) { iron::TypeRegistry r; iron::World w(r); w.step(0.016f); }
