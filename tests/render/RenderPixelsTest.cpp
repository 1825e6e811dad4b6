// Renders small scenes offscreen (SDL's offscreen driver, Mesa's software GL) and reads pixels
// back: the sky at the top, a box where worldToScreen puts it, fog on a far box, a shadow, what
// each pass culls, the minimap's city layer, no shadows, the render scale.

#include <epoxy/gl.h>

#include <filesystem>

#include "RenderFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameScene.h"
#include "platform/render/MinimapPicture.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/Renderer.h"
#include "platform/physics/StaticBoxSet.h"

namespace rendertest {
namespace {

// One step of 8-bit colour either way, and a little for the software rasteriser's rounding.
constexpr float kTolerance = 2.5f / 255.0f;

class PixelTest : public OffscreenRenderTest {
protected:
    PixelTest() {
        // A camera 2 m up looking along +z, a sun straight down with plain white light.
        ObjectRef cam = object("Main Camera", {0, 2, -10});
        cam->setTag("MainCamera");
        camera = cam->addComponent<Camera>();
        ObjectRef sun = object("Sun");
        sun->transform().setEulerAngles({90, 0, 0});
        light = sun->addComponent<DirectionalLight>();
        light->color = glm::vec3(1.0f);
        light->ambient = glm::vec3(0.5f);
        World::Construction building(world);
        sky = object("Sky")->addComponent<SkyGradient>();
        sky->top = {0.1f, 0.2f, 0.9f};
        sky->horizon = {0.9f, 0.9f, 0.8f};
    }

    RgbaImage render() {
        if (!renderer) renderer = std::make_unique<Renderer>();
        renderer->render(world, {0, 0, kWidth, kHeight});
        return context()->readPixels();
    }
    glm::ivec2 pixelOf(const glm::vec3& world) const {
        const glm::vec3 s = camera->worldToScreen(world);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }
    // The figures of the last render's pass `name` (a zero pass when it did not run).
    RenderPassFigures pass(const std::string& name) const {
        for (const RenderPassFigures& p : renderer->passes()) {
            if (p.name == name) return p;
        }
        return {name, 0, 0, -1};
    }
    static bool samePixels(const RgbaImage& a, const RgbaImage& b) { return a.width == b.width && a.pixels == b.pixels; }
    static void expectNear(const glm::vec3& got, const glm::vec3& want, const char* what) {
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], kTolerance) << what << " channel " << i;
    }

    Ref<Camera> camera;
    Ref<DirectionalLight> light;
    Ref<SkyGradient> sky;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(PixelTest, SkyAtTheTopAndBoxWhereWorldToScreenPutsIt) {
    // Lit from straight above, the face towards the camera gets the ambient light alone.
    mesh("near", "box", {0, 2, 0}, {1.0f, 0.2f, 0.0f});
    Ref<MeshRenderer> small = mesh("small", "box", {2.5f, 3.0f, 5.0f}, {0.0f, 1.0f, 0.0f});
    small->size = glm::vec3(0.5f);
    const RgbaImage image = render();
    ASSERT_EQ(image.width, kWidth);

    // The ray through the middle of the top row, as the sky is painted along it.
    const glm::mat4 inverse = glm::inverse(camera->projection() * camera->view());
    const float ndcY = (static_cast<float>(kHeight) - 0.5f) / kHeight * 2.0f - 1.0f;
    const glm::vec4 far = inverse * glm::vec4(0.0f, ndcY, 1.0f, 1.0f);
    const glm::vec3 up = glm::vec3(far) / far.w - camera->transform().position();
    expectNear(image.color(kWidth / 2, kHeight - 1), sky->colorToward(up), "sky at the top");

    const glm::ivec2 centre = pixelOf({0, 2, 0});
    EXPECT_EQ(centre, glm::ivec2(kWidth / 2, kHeight / 2));
    expectNear(image.color(centre.x, centre.y), {0.5f, 0.1f, 0.0f}, "box centre");

    // Off the axis, the projection must agree with the pixels: inside the small box's edge it is
    // green, just outside it is sky.
    const glm::ivec2 inside = pixelOf({2.5f + 0.2f, 3.0f, 4.75f});
    const glm::ivec2 outside = pixelOf({2.5f + 0.3f, 3.0f, 4.75f});
    expectNear(image.color(inside.x, inside.y), {0.0f, 0.5f, 0.0f}, "inside the small box");
    EXPECT_LT(image.color(outside.x, outside.y).g, 0.95f * image.color(outside.x, outside.y).r + 0.5f);
    EXPECT_GT(image.color(outside.x, outside.y).b, 0.3f) << "sky beside the small box";
    EXPECT_GT(renderer->drawCalls(), 0);
}

TEST_F(PixelTest, FogDarkensTheFarBox) {
    Ref<Fog> fog = object("Fog")->addComponent<Fog>();
    fog->color = glm::vec3(0.0f);
    fog->start = 15.0f;
    fog->end = 115.0f;
    mesh("near", "box", {-1.5f, 2, 0}, glm::vec3(1.0f));
    Ref<MeshRenderer> far = mesh("far", "box", {6, 2, 50}, glm::vec3(1.0f));
    far->size = glm::vec3(6.0f);
    const RgbaImage image = render();

    const glm::ivec2 n = pixelOf({-1.5f, 2, 0});
    const glm::ivec2 f = pixelOf({6, 2, 50});
    expectNear(image.color(n.x, n.y), glm::vec3(0.5f), "near box, before the fog");
    // The far box's front face is 57 m from the eye: 42% fog.
    const float d = glm::distance(glm::vec3(6, 2, 47), camera->transform().position());
    expectNear(image.color(f.x, f.y), glm::vec3(0.5f * (1.0f - fog->amount(d))), "far box in fog");
}

TEST_F(PixelTest, BoxCastsAShadowOnTheGround) {
    camera->transform().setPosition({0, 8, -10});
    camera->transform().lookAt({0, 0, 0});
    Ref<MeshRenderer> ground = mesh("ground", "plane", {0, 0, 0}, glm::vec3(0.5f));
    ground->size = {40, 1, 40};
    mesh("floating", "box", {0, 3, 0}, glm::vec3(0.6f));
    const RgbaImage image = render();

    const glm::ivec2 under = pixelOf({0, 0, 0});
    const glm::ivec2 beside = pixelOf({3, 0, 0});
    expectNear(image.color(beside.x, beside.y), glm::vec3(0.75f), "lit ground: ambient + sun");
    expectNear(image.color(under.x, under.y), glm::vec3(0.25f), "shadowed ground: ambient only");

    light->shadows = false;
    const RgbaImage unshadowed = render();
    expectNear(unshadowed.color(under.x, under.y), glm::vec3(0.75f), "no shadow when the sun casts none");
}

TEST_F(PixelTest, EffectsAddLightAndTheMinimapSeesFromAbove) {
    Ref<MeshRenderer> ground = mesh("ground", "plane", {0, 0, 0}, glm::vec3(0.2f));
    ground->size = {200, 1, 200};
    mesh("east", "box", {20, 0.5f, 0}, {1.0f, 0.0f, 0.0f})->size = {8, 1, 8};
    Ref<MuzzleFlash> flash = object("muzzle", {0, 2, 0})->addComponent<MuzzleFlash>();
    flash->color = {1.0f, 1.0f, 0.0f};
    Ref<MinimapView> map = object("map")->addComponent<MinimapView>();
    map->extent = 100.0f;
    map->pixels = 64;
    const RgbaImage before = render();
    const glm::ivec2 c = pixelOf({0, 2, 0});
    // The flash adds yellow over the ground behind it.
    const glm::vec3 lit = before.color(c.x, c.y);
    EXPECT_GT(lit.r, 0.8f);
    EXPECT_GT(lit.g, 0.8f);

    ASSERT_NE(renderer->minimapPicture(), nullptr);
    EXPECT_NE(renderer->minimapPicture()->layerTexture, 0u);
    EXPECT_EQ(renderer->minimapPicture()->pixels, 64);
    // The minimap, read back: east of centre (x = 20 m of 100 m across) shows the red box.
    const RgbaImage minimap = renderer->readMinimap();
    ASSERT_EQ(minimap.width, 64);
    const glm::u8vec4 east = minimap.at(32 + 13, 32);
    const glm::u8vec4 west = minimap.at(32 - 13, 32);
    EXPECT_GT(east.r, 200);
    EXPECT_LT(east.g, 40);
    EXPECT_LT(west.r, 100);
}

TEST_F(PixelTest, EachPassDrawsOnlyWhatItCanSeeAndNothingVisibleGoesMissing) {
    mesh("ahead", "box", {0, 2, 0}, {1.0f, 0.2f, 0.0f});
    // Its centre is behind the eye, its near end in view: a test of the centre alone drops it.
    mesh("long", "box", {1.5f, 1.0f, -12.0f}, {0.0f, 1.0f, 0.0f})->size = {1, 1, 14};
    const RgbaImage seen = render();
    EXPECT_EQ(pass("opaque").instances, 2u);

    // Behind the eye (inside the light's box) and far to the sides (outside it too).
    for (int i = 0; i < 10; ++i) {
        mesh("behind", "box", {static_cast<float>(i - 5), 2, -40}, glm::vec3(1.0f));
        mesh("east", "box", {300, 2, static_cast<float>(i * 5)}, glm::vec3(1.0f));
        mesh("west", "sphere", {-300, 2, static_cast<float>(i * 5)}, glm::vec3(1.0f));
    }
    const RgbaImage withMore = render();
    EXPECT_EQ(pass("opaque").instances, 2u);
    EXPECT_EQ(pass("shadow map").instances, 12u) << "the light's box holds the two and the ten behind";
    EXPECT_TRUE(samePixels(seen, withMore)) << "what is out of view changes no pixel";

    const glm::ivec2 end = pixelOf({1.5f, 1.0f, -5.0f});
    expectNear(withMore.color(end.x, end.y), {0.0f, 0.5f, 0.0f}, "the long box's near end");
    const glm::ivec2 centre = pixelOf({0, 2, 0});
    expectNear(withMore.color(centre.x, centre.y), {0.5f, 0.1f, 0.0f}, "the box ahead");
}

TEST_F(PixelTest, WhatSpansLessThanAPixelIsNotSent) {
    // 180 pixels tall: a 2 cm bead 50 m ahead spans a tenth of a pixel; at 1 m ahead it spans 5.
    struct Case {
        glm::vec3 at;
        float size;
        std::size_t drawn;
    };
    const Case cases[] = {{{0, 2, 40}, 0.02f, 0u}, {{0, 2, -9}, 0.02f, 1u}, {{0, 2, 40}, 0.5f, 1u}};
    for (const Case& c : cases) {
        Ref<MeshRenderer> bead = mesh("bead", "sphere", c.at, glm::vec3(1.0f));
        bead->size = glm::vec3(c.size);
        render();
        EXPECT_EQ(pass("opaque").instances, c.drawn) << c.size << " m at z " << c.at.z;
        bead->setEnabled(false);
    }
}

TEST_F(PixelTest, ACasterOutOfViewStillCastsItsShadow) {
    camera->transform().setPosition({0, 8, -10});
    camera->transform().lookAt({0, 0, 0});
    Ref<MeshRenderer> ground = mesh("ground", "plane", {0, 0, 0}, glm::vec3(0.5f));
    ground->size = {40, 1, 40};
    ground->castShadows = false;
    // Above and behind the top of the view; the sun straight down puts its shadow at the origin.
    mesh("overhead", "box", {0, 14, 0}, glm::vec3(0.6f))->size = {2, 1, 2};
    const RgbaImage image = render();
    EXPECT_EQ(pass("opaque").instances, 1u) << "only the ground is in view";
    EXPECT_EQ(pass("shadow map").instances, 1u) << "the box casts";
    const glm::ivec2 under = pixelOf({0, 0, 0});
    expectNear(image.color(under.x, under.y), glm::vec3(0.25f), "the shadow of a box out of view");
}

TEST_F(PixelTest, FixedShadowsAreKeptWhileTheLightsBoxHoldsStillAndMovingOnesFollowEveryFrame) {
    camera->transform().setPosition({0, 8, -10});
    camera->transform().lookAt({0, 0, 0});
    Ref<MeshRenderer> ground = mesh("ground", "plane", {0, 0, 0}, glm::vec3(0.5f));
    ground->size = {40, 1, 40};
    ground->castShadows = false;
    ground->scenery = true;
    Ref<MeshRenderer> tower = mesh("tower", "box", {-3, 3, 0}, glm::vec3(0.6f));
    tower->scenery = true;
    Ref<MeshRenderer> car = mesh("car", "box", {3, 1, 0}, glm::vec3(0.6f));
    const auto shade = [&](const RgbaImage& image, const glm::vec3& at) {
        const glm::ivec2 p = pixelOf(at);
        return image.color(p.x, p.y);
    };
    const RgbaImage first = render();
    EXPECT_EQ(renderer->fixedShadowDraws(), 1);
    expectNear(shade(first, {-3, 0, 0}), glm::vec3(0.25f), "under the fixed box");
    expectNear(shade(first, {3, 0, 0}), glm::vec3(0.25f), "under the moving box");

    // The moving box moves: its shadow follows from the next frame, the fixed one is not redrawn.
    car->transform().setPosition({3, 1, 4});
    const RgbaImage moved = render();
    EXPECT_EQ(renderer->fixedShadowDraws(), 1);
    EXPECT_EQ(pass("shadow map").instances, 1u) << "only what moves is drawn each frame";
    expectNear(shade(moved, {3, 0, 0}), glm::vec3(0.75f), "where the moving box was");
    expectNear(shade(moved, {3, 0, 4}), glm::vec3(0.25f), "where it is");
    expectNear(shade(moved, {-3, 0, 0}), glm::vec3(0.25f), "the kept fixed shadow");

    // A fixed caster that changes after all is drawn again.
    tower->transform().setPosition({-3, 3, 4});
    const RgbaImage rebuilt = render();
    EXPECT_EQ(renderer->fixedShadowDraws(), 2);
    expectNear(shade(rebuilt, {-3, 0, 0}), glm::vec3(0.75f), "where the fixed box was");
    expectNear(shade(rebuilt, {-3, 0, 4}), glm::vec3(0.25f), "where it stands now");

    // Small moves of the eye keep the light's box where it was; a long way off it steps, and the
    // shadows are drawn again where the box now lies.
    camera->transform().setPosition({0.5f, 8, -10});
    camera->transform().lookAt({0.5f, 0, 0});
    render();
    EXPECT_EQ(renderer->fixedShadowDraws(), 2);
    camera->transform().setPosition({0, 8, -30});
    camera->transform().lookAt({0, 0, -20});
    render();
    EXPECT_EQ(renderer->fixedShadowDraws(), 3);
}

TEST_F(PixelTest, NoShadowMapMeansFullSunAndNoShadowPass) {
    camera->transform().setPosition({0, 8, -10});
    camera->transform().lookAt({0, 0, 0});
    mesh("ground", "plane", {0, 0, 0}, glm::vec3(0.5f))->size = {40, 1, 40};
    mesh("floating", "box", {0, 3, 0}, glm::vec3(0.6f));
    renderer = std::make_unique<Renderer>();
    renderer->setShadowMapSize(0);
    EXPECT_EQ(renderer->shadowMapSize(), 0);
    const RgbaImage image = render();
    const glm::ivec2 under = pixelOf({0, 0, 0});
    expectNear(image.color(under.x, under.y), glm::vec3(0.75f), "ground under the box: full sun");
    EXPECT_EQ(pass("shadow map").drawCalls, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // And back: the next frame has its shadow again.
    renderer->setShadowMapSize(512);
    expectNear(render().color(under.x, under.y), glm::vec3(0.25f), "shadow once the map is back");
    renderer->setShadowMapSize(-5);
    EXPECT_EQ(renderer->shadowMapSize(), 0);
}

TEST_F(PixelTest, RenderScaleDrawsSmallerAndFillsTheViewport) {
    mesh("near", "box", {0, 2, 0}, {1.0f, 0.2f, 0.0f});
    mesh("small", "box", {2.5f, 3.0f, 5.0f}, {0.0f, 1.0f, 0.0f})->size = glm::vec3(0.5f);
    const RgbaImage sharp = render();
    renderer->setRenderScale(0.5f);
    const RgbaImage soft = render();
    ASSERT_EQ(soft.width, kWidth);
    // Scaled up to the whole viewport: the same things in the same places.
    for (const glm::vec3& p : {glm::vec3(0, 2, 0), glm::vec3(2.5f, 3.0f, 4.75f)}) {
        const glm::ivec2 at = pixelOf(p);
        expectNear(soft.color(at.x, at.y), sharp.color(at.x, at.y), "a box's face at half scale");
    }
    expectNear(soft.color(2, kHeight - 2), sharp.color(2, kHeight - 2), "sky in the top corner");
    EXPECT_FALSE(samePixels(sharp, soft)) << "edges are softer at half scale";
    // The widgets draw next, at full size, into the caller's framebuffer.
    GLint bound = -1, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
    renderer->setRenderScale(1.0f);
    EXPECT_TRUE(samePixels(render(), sharp));
}

TEST_F(PixelTest, MinimapDrawsItsSceneryOnceAndOnlyTheMovingThingsEachFrame) {
    // A city block (a box set) and a road (a scenery mesh) east, a car (moving) west.
    {
        World::Construction building(world);
        ObjectRef city = object("city");
        Ref<StaticBoxSet> boxes = city->addComponent<StaticBoxSet>();
        boxes->centers = {{20, 0.5f, 0}};
        boxes->sizes = {{8, 1, 8}};
        city->addComponent<BoxSetRenderer>()->color = {1.0f, 0.0f, 0.0f};
    }
    Ref<MeshRenderer> road = mesh("road", "box", {0, 0.5f, 20}, {0.0f, 0.0f, 1.0f});
    road->size = {8, 1, 8};
    road->scenery = true;
    Ref<MeshRenderer> car = mesh("car", "box", {-20, 0.5f, 0}, {0.0f, 1.0f, 0.0f});
    car->size = {8, 1, 8};
    mesh("far car", "box", {-400, 0.5f, 0}, {0.0f, 1.0f, 0.0f});
    // High above the city, as the game's map camera rides.
    Ref<MinimapView> map = object("map", {0, 100, 0})->addComponent<MinimapView>();
    map->extent = 100.0f;
    map->pixels = 64;
    frames(1);

    render();
    render();
    EXPECT_EQ(renderer->cityLayerDraws(), 1);
    ASSERT_NE(renderer->minimapPicture(), nullptr);
    EXPECT_EQ(renderer->minimapPicture()->marks.size(), 1u) << "the near car; the scenery comes from the layer, the far car is off the map";
    for (const RenderPassFigures& p : renderer->passes()) EXPECT_NE(p.name, "minimap") << "the widgets draw the minimap";
    RgbaImage m = renderer->readMinimap();
    EXPECT_GT(m.at(32 + 13, 32).r, 200) << "the block, east";
    EXPECT_GT(m.at(32, 32 + 13).b, 150) << "the road, north";
    EXPECT_GT(m.at(32 - 13, 32).g, 200) << "the car, west";

    car->transform().setPosition({0, 0.5f, -20});
    m = (render(), renderer->readMinimap());
    EXPECT_EQ(renderer->cityLayerDraws(), 1) << "a car moving is no reason to draw the city again";
    EXPECT_LT(m.at(32 - 13, 32).g, 100) << "the car left the west";
    EXPECT_GT(m.at(32, 32 - 13).g, 200) << "and is south now";

    road->color = {1.0f, 1.0f, 0.0f};
    m = (render(), renderer->readMinimap());
    EXPECT_EQ(renderer->cityLayerDraws(), 2) << "changed scenery is drawn again";
    EXPECT_GT(m.at(32, 32 + 13).g, 200);
}

TEST_F(PixelTest, FramesInFlightStayWithinTheBound) {
    mesh("box", "box", {0, 2, 0}, glm::vec3(1.0f));
    for (int i = 0; i < 8; ++i) {
        render();
        context()->swap();
        EXPECT_LE(context()->framesInFlight(), GlContext::kFramesInFlight);
    }
}

TEST_F(PixelTest, FrameWritesAsPng) {
    mesh("box", "box", {0, 2, 0}, glm::vec3(1.0f));
    const RgbaImage image = render();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ironshift-render-test.png";
    const Checked<void> written = writePng(image, file.string());
    ASSERT_TRUE(written) << written.error();
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove(file);
    const Checked<void> refused = writePng(image, "/nonexistent-folder/x.png");
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error().find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace rendertest
