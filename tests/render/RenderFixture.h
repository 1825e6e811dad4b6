#pragma once
// A world with the platform types registered and helpers that place drawable components.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/PlatformTypes.h"
#include "platform/app/run/EngineSystems.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Effects.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderList.h"
#include "platform/render/gl/GlContext.h"

namespace rendertest {

using namespace iron;

inline constexpr float kFrame = 1.0f / 60.0f;

class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        registerPlatformTypes(registry);
        installEngineSystems(world);
    }

    ObjectRef object(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
        ObjectRef o = world.createObject(name);
        o->transform().setPosition(position);
        return o;
    }
    // Fields are set before the component is enabled, as a scene file does.
    Ref<MeshRenderer> mesh(const std::string& name, const std::string& shape, glm::vec3 position, glm::vec3 color) {
        World::Construction building(world);
        Ref<MeshRenderer> m = object(name, position)->addComponent<MeshRenderer>();
        m->mesh = shape;
        m->color = color;
        return m;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }

    TypeRegistry registry;
    World world{registry};
};

// A RenderTest that draws: one small offscreen context for the whole suite, which starts and
// ends with it.
class OffscreenRenderTest : public RenderTest {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    static void SetUpTestSuite() {
        Checked<std::unique_ptr<GlContext>> opened = GlContext::create({{kWidth, kHeight}, true});
        ASSERT_TRUE(opened) << opened.error();
        context() = std::move(opened).value();
    }
    static void TearDownTestSuite() { context().reset(); }
    static std::unique_ptr<GlContext>& context() {
        static std::unique_ptr<GlContext> c;
        return c;
    }
};

}  // namespace rendertest
