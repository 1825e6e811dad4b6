// The look as the player sees it, read back from offscreen frames of the shipped level and models:
// lit windows at night stand out from the walls round them, the traffic's headlight beams are on
// at night only, the stick's ring shows against the ground under it in every environment, and
// the wheels and rotors turn in the picture.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "game/player/SmoothFollow.h"
#include "game/state/GlobalScripts.h"
#include "game/world/Spinner.h"
#include "platform/app/run/RenderSystems.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/physics/StaticBoxSet.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "support/HeadlessGameTest.h"

namespace uitest {
namespace {

using namespace iron;

constexpr int kNight = 2;
const char* const kModes[] = {"day", "dusk", "night", "snow"};

float luminance(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Every object at or below `o`, depth first.
void hierarchy(const ObjectRef& o, std::vector<ObjectRef>& out) {
    out.push_back(o);
    for (const ObjectRef& c : o->transform().children()) hierarchy(c, out);
}

struct Box {
    glm::vec3 lo, hi;
    bool contains(glm::vec3 p) const { return glm::all(glm::greaterThan(p, lo)) && glm::all(glm::lessThan(p, hi)); }
    // Whether the segment a..b passes through the box (slab test).
    bool crosses(glm::vec3 a, glm::vec3 b) const {
        float t0 = 0.0f, t1 = 1.0f;
        const glm::vec3 d = b - a;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-6f) {
                if (a[i] < lo[i] || a[i] > hi[i]) return false;
                continue;
            }
            float near = (lo[i] - a[i]) / d[i], far = (hi[i] - a[i]) / d[i];
            if (near > far) std::swap(near, far);
            t0 = std::max(t0, near);
            t1 = std::min(t1, far);
            if (t0 > t1) return false;
        }
        return true;
    }
};

class LookPixelsTest : public testsupport::HeadlessGameTest {
protected:
    // The level in one environment, in play: its mission started from the dialog.
    void load(int mode) {
        store->setInt("LevelNum", mode);
        ASSERT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
        ironshift::GlobalScripts::CurrLevelIndex = 0;
        ASSERT_TRUE(world.loadSceneNow("The City 1"));
        frames(90);
        if (const ObjectRef start = world.findByPath("/Canvas/DialogMission/StartButton"); start && start->activeInHierarchy()) {
            ASSERT_TRUE(start->getComponent<Button>()->press());
        }
        frames(60);
        ASSERT_TRUE(world.log().errors().empty()) << world.log().errors().front();
    }
    std::vector<Box> buildings() {
        std::vector<Box> out;
        const Ref<StaticBoxSet> set = world.find("Buildings")->getComponent<StaticBoxSet>();
        for (std::size_t i = 0; i < set->centers.size(); ++i) {
            out.push_back({set->centers[i] - set->sizes[i] * 0.5f, set->centers[i] + set->sizes[i] * 0.5f});
        }
        return out;
    }

    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

TEST_F(LookPixelsTest, LitWindowsAtNightAreBrighterThanTheWallsAroundThem) {
    load(kNight);
    const ObjectRef windows = world.find("Windows");
    ASSERT_TRUE(windows) << "the night has lit windows";
    const Ref<StaticBoxSet> lit = windows->getComponent<StaticBoxSet>();
    ASSERT_GT(lit->centers.size(), 1000u);
    EXPECT_FALSE(lit->inWorld()) << "windows are drawn only, never solid";
    const std::vector<Box> city = buildings();

    const ObjectRef cameraObject = world.findWithTag("MainCamera");
    cameraObject->getComponent<ironshift::SmoothFollow>()->setEnabled(false);
    Camera& camera = *cameraObject->getComponent<Camera>();
    Checked<std::unique_ptr<GlContext>> opened = GlContext::create({.size = {320, 180}, .offscreen = true});
    ASSERT_TRUE(opened) << opened.error();
    const std::unique_ptr<GlContext> gl = std::move(opened).value();
    int checked = 0;
    {
        Renderer renderer;
        for (std::size_t i = 0; i < lit->centers.size() && checked < 4; i += 37) {
            const glm::vec3 w = lit->centers[i];
            if (w.y < 5.0f) continue;  // the wall below it lies between floors
            // The wall it stands out of: its thin side, facing away from the building behind it.
            const int axis = lit->rotations[i].z != 0.0f ? 0 : 2;  // a panel turned about z faces along x
            glm::vec3 normal(0.0f);
            normal[axis] = 1.0f;
            const bool backed = std::any_of(city.begin(), city.end(), [&](const Box& b) { return b.contains(w + normal * 0.3f); });
            if (backed) normal = -normal;
            const glm::vec3 eye = w + normal * 8.0f;
            const bool clear = std::none_of(city.begin(), city.end(), [&](const Box& b) {
                return b.contains(eye) || b.crosses(eye, w + normal * 0.3f);
            });
            if (!clear) continue;
            cameraObject->transform().setPosition(eye);
            cameraObject->transform().lookAt(w);
            camera.pixelSize = {320, 180};
            renderer.render(world, {0, 0, 320, 180});
            const RgbaImage image = gl->readPixels();
            const auto lum = [&](glm::vec3 p) {
                const glm::vec3 s = camera.worldToScreen(p);
                return luminance(image.color(static_cast<int>(s.x), static_cast<int>(s.y)));
            };
            glm::vec3 along(0.0f);
            along[2 - axis] = 1.6f;  // halfway to the next window along the wall
            const float window = lum(w);
            for (const glm::vec3 wall : {w - glm::vec3(0, 2, 0), w + along, w - along}) {
                const float around = lum(wall + normal * 0.02f);
                EXPECT_GT(window, around * 2.0f + 0.15f) << "window " << i << " at " << w.x << ", " << w.y << ", " << w.z;
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 4) << "four windows with a clear view of them";
}

TEST_F(LookPixelsTest, TrafficHeadlightsThrowTheirBeamsAtNightOnly) {
    for (const int mode : {0, kNight, 3}) {
        load(mode);
        int beams = 0;
        for (const ObjectRef& car : world.findAllWithTag("TrafficCar")) {
            const ObjectRef glow = car->transform().find("NightGlow");
            if (glow && glow->activeInHierarchy()) ++beams;
        }
        if (mode == kNight) EXPECT_GT(beams, 10) << "the traffic drives with its headlights on at night";
        else EXPECT_EQ(beams, 0) << kModes[mode] << ": no beams by day or in the snow's daylight";
    }
}

// A shipped model alone under a plain sky, a part of it drawn at two frames a few steps apart: the
// helicopter's rotor seen from above, and the car's front wheel seen from the side, close enough
// for the ends of its spoke to show past the hub, while the car rolls along with the camera
// beside it. Round the part the picture changes while it turns; with the rotors stopped or the car
// standing, the two frames are the same to the pixel.
TEST_F(LookPixelsTest, WheelsAndRotorsTurnInThePictureAndStandStillWhenStopped) {
    constexpr glm::ivec2 kSize{320, 180};
    const struct {
        const char* what;
        const char* model;
        const char* part;
        glm::vec3 eye, at;  // the camera, from the model's origin
        float rotorSpeed;   // degrees a second for every rotor on the model; < 0 keeps the model's own
        float carSpeed;     // metres a second the model rolls forward
        int radius;         // pixels round the part's centre that are compared
        bool turns;
    } cases[] = {
        {"rotor at its own speed", "HelicopterModel", "Rotor", {0.0f, 9.0f, -1.0f}, {0.0f, 1.25f, 0.0f}, -1.0f, 0.0f, 80, true},
        {"rotor stopped", "HelicopterModel", "Rotor", {0.0f, 9.0f, -1.0f}, {0.0f, 1.25f, 0.0f}, 0.0f, 0.0f, 80, false},
        {"wheel rolling", "CarModel", "Wheel1", {-2.6f, 0.4f, 1.35f}, {-0.95f, 0.36f, 1.35f}, -1.0f, 6.0f, 40, true},
        {"wheel standing", "CarModel", "Wheel1", {-2.6f, 0.4f, 1.35f}, {-0.95f, 0.36f, 1.35f}, -1.0f, 0.0f, 40, false},
    };
    Checked<std::unique_ptr<GlContext>> opened = GlContext::create({.size = kSize, .offscreen = true});
    ASSERT_TRUE(opened) << opened.error();
    const std::unique_ptr<GlContext> gl = std::move(opened).value();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string scene = std::string(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
            {"name": "Sun", "rotation": [50, -35, 0],
             "components": [{"type": "DirectionalLight", "color": [1, 1, 1], "ambient": [0.4, 0.4, 0.4], "shadows": false}]},
            {"name": "Model", "components": [{"type": "TemplateSpawner", "prefab": {"template": ")") +
                                  c.model + R"("}}]}]})";
        ASSERT_TRUE(loader->loadSceneText(world, scene, "Spinning.json"));
        frames(1);
        const ObjectRef model = world.find("Model");
        std::vector<ObjectRef> parts;
        hierarchy(model, parts);
        const auto part = std::find_if(parts.begin(), parts.end(), [&](const ObjectRef& o) { return o->name() == c.part; });
        ASSERT_NE(part, parts.end());
        for (const ObjectRef& o : parts) {
            const Ref<ironshift::Spinner> rotor = o->getComponent<ironshift::Spinner>();
            if (rotor && c.rotorSpeed >= 0.0f) rotor->speed = c.rotorSpeed;
        }
        const ObjectRef cameraObject = world.findWithTag("MainCamera");
        Camera& camera = *cameraObject->getComponent<Camera>();
        camera.pixelSize = glm::vec2(kSize);
        Renderer renderer;
        const auto draw = [&] {
            const glm::vec3 origin = model->transform().position();
            cameraObject->transform().setPosition(origin + c.eye);
            cameraObject->transform().lookAt(origin + c.at);
            renderer.render(world, {0, 0, kSize.x, kSize.y});
            return gl->readPixels();
        };
        const auto roll = [&](int n) {
            for (int i = 0; i < n; ++i) {
                model->transform().setPosition(model->transform().position() + glm::vec3(0.0f, 0.0f, c.carSpeed * testsupport::kFrame));
                frames(1);
            }
        };
        roll(2);  // under way before the first frame, so the wheel has rolled from its rest
        const RgbaImage before = draw();
        roll(3);
        const RgbaImage after = draw();

        const glm::vec3 centre = camera.worldToScreen((*part)->transform().position());
        ASSERT_GT(centre.z, 0.0f) << "the part is in front of the camera";
        int changed = 0;
        for (int y = -c.radius; y <= c.radius; ++y) {
            for (int x = -c.radius; x <= c.radius; ++x) {
                const int px = static_cast<int>(centre.x) + x, py = static_cast<int>(centre.y) + y;
                if (x * x + y * y > c.radius * c.radius || px < 0 || py < 0 || px >= kSize.x || py >= kSize.y) continue;
                if (std::abs(luminance(after.color(px, py)) - luminance(before.color(px, py))) > 0.15f) ++changed;
            }
        }
        if (c.turns) {
            EXPECT_GT(changed, 40) << "pixels round the " << c.part << " that changed as it turned";
        } else {
            EXPECT_TRUE(after.pixels == before.pixels) << "the frames differ with the " << c.part << " still";
        }
    }
}

class StickRingTest : public LookPixelsTest, public ::testing::WithParamInterface<int> {};

TEST_P(StickRingTest, TheStickRingDiffersFromTheGroundItIsDrawnOver) {
    load(GetParam());
    constexpr glm::ivec2 kSize{640, 360};
    Checked<std::unique_ptr<GlContext>> opened = GlContext::create({.size = kSize, .offscreen = true});
    ASSERT_TRUE(opened) << opened.error();
    const std::unique_ptr<GlContext> gl = std::move(opened).value();
    world.input().setScreenSize(glm::vec2(kSize));
    installRendering(world, IRONSHIFT_ASSET_DIR);
    const Viewport viewport{0, 0, kSize.x, kSize.y};
    world.services().runRender(world, viewport);
    world.services().runOverlay(world, viewport);
    const RgbaImage withStick = gl->readPixels();
    world.services().runRender(world, viewport);
    const RgbaImage ground = gl->readPixels();
    removeRendering(world);

    const Ref<TouchJoystick> stick = TouchJoystick::find(world, "playerjoystick");
    ASSERT_TRUE(stick);
    // At rest the stick sits in the middle of its area (rows counted up from the bottom here).
    const glm::vec2 centre((stick->area.x + stick->area.z * 0.5f) * kSize.x, kSize.y - (stick->area.y + stick->area.w * 0.5f) * kSize.y);
    const float ringRadius = stick->pixelRadius(glm::vec2(kSize));
    // Round the ring, its white rim or one of the dark outlines either side of it stands out from
    // the ground (radii as fractions of the stick's radius): white on snow is still ringed in dark.
    float weakest = 1.0f;
    for (int a = 0; a < 48; ++a) {
        const float angle = 6.2831853f * static_cast<float>(a) / 48.0f;
        float best = 0.0f;
        for (const float at : {0.965f, 0.898f, 0.832f}) {
            const glm::vec2 p = centre + ringRadius * at * glm::vec2(std::cos(angle), std::sin(angle));
            const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            if (x < 0 || y < 0 || x >= kSize.x || y >= kSize.y) continue;
            best = std::max(best, std::abs(luminance(withStick.color(x, y)) - luminance(ground.color(x, y))));
        }
        weakest = std::min(weakest, best);
    }
    EXPECT_GE(weakest, 0.25f) << "somewhere round the ring on " << kModes[GetParam()] << " it barely differs from the ground";
}

INSTANTIATE_TEST_SUITE_P(EveryEnvironment, StickRingTest, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kModes[info.param]); });

}  // namespace
}  // namespace uitest
