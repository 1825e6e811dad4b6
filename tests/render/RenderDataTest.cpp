// The data side of drawing: which components the render list hands out, how effects play over
// game time, and the fog and sky curves.

#include "RenderFixture.h"

#include "platform/render/FrameScene.h"
#include "platform/render/MinimapPicture.h"

namespace rendertest {
namespace {

// Checks the values that drawing starts from, without opening a graphics context. Components enter
// the world's RenderList when they are enabled and leave it when disabled, deactivated or
// destroyed, and the tests read the lists directly after each change. Effects are stepped through
// game time and asked for their billboards, while fog and sky are plain objects outside the world,
// since their curves depend on their own fields alone.
TEST_F(RenderTest, ListHoldsWhatIsActiveAndEnabledOnceEach) {
    Ref<MeshRenderer> a = mesh("a", "box", {}, glm::vec3(1.0f));
    Ref<MeshRenderer> b = mesh("b", "sphere", {}, glm::vec3(1.0f));
    RenderList& list = RenderList::of(world);
    EXPECT_EQ(list.meshes().size(), 2u);

    // Two separate ways out of the list: the component is disabled, or its object is made
    // inactive.
    a->setEnabled(false);
    b->object().setActive(false);
    EXPECT_TRUE(list.meshes().empty());

    // Enabled again, and toggled twice before the list is read: still listed once.
    a->setEnabled(true);
    a->setEnabled(false);
    a->setEnabled(true);
    b->object().setActive(true);
    EXPECT_EQ(list.meshes().size(), 2u);

    // No frame runs before the next read, so destruction has to take the mesh off the list at
    // once.
    world.destroyNow(a->objectRef());
    ASSERT_EQ(list.meshes().size(), 1u);
    EXPECT_EQ(list.meshes()[0]->object().name(), "b");
}

TEST_F(RenderTest, EachKindHasItsOwnList) {
    ObjectRef o = object("scene");
    o->addComponent<DirectionalLight>();
    o->addComponent<Fog>();
    o->addComponent<SkyGradient>();
    o->addComponent<ExplosionEffect>();
    o->addComponent<HologramBeam>();
    RenderList& list = RenderList::of(world);
    EXPECT_EQ(list.lights().size(), 1u);
    EXPECT_EQ(list.fogs().size(), 1u);
    EXPECT_EQ(list.skies().size(), 1u);
    // Explosion and beam are both effects and share one list.
    EXPECT_EQ(list.effects().size(), 2u);
    EXPECT_TRUE(list.meshes().empty());
}

TEST_F(RenderTest, UnknownMeshIsOneErrorAndDrawsNoShape) {
    // mesh() sets the shape name before the component is enabled, so the bad name is already
    // reported when it returns.
    Ref<MeshRenderer> m = mesh("crate", "cubee", {}, glm::vec3(1.0f));
    ASSERT_EQ(world.log().errors().size(), 1u);
    EXPECT_NE(world.log().errors()[0].find("\"crate\": unknown mesh \"cubee\""), std::string::npos);
    EXPECT_FALSE(m->shape().has_value());
    for (const char* name : {"box", "cylinder", "cone", "sphere", "capsule", "plane", "wedge"}) {
        EXPECT_TRUE(meshShapeNamed(name).has_value()) << name;
    }
}

TEST_F(RenderTest, ModelMatrixPlacesTheUnitShapeInTheObject) {
    Ref<MeshRenderer> m = mesh("m", "box", {10, 0, 0}, glm::vec3(1.0f));
    m->transform().setLocalScale({2, 2, 2});
    m->size = {1, 3, 1};
    m->center = {0, 1, 0};
    // The middle of the unit box's top face. Size is applied first, then centre, then the object's
    // scale: 0.5 * 3 + 1 = 2.5, doubled to 5. Adding the centre before the size would give 9.
    const glm::vec3 top = glm::vec3(m->modelMatrix() * glm::vec4(0, 0.5f, 0, 1));
    EXPECT_NEAR(top.x, 10.0f, 1e-5f);
    EXPECT_NEAR(top.y, 2.0f * (1.0f + 1.5f), 1e-5f);
}

// Starts from an empty vector on each call, so a count covers only what the effect shows at that
// moment.
std::vector<Billboard> shown(const Effect& e) {
    std::vector<Billboard> out;
    e.collect(out);
    return out;
}

TEST_F(RenderTest, ExplosionFlashesThenSmokesThenEnds) {
    Ref<ExplosionEffect> e = object("boom", {0, 5, 0})->addComponent<ExplosionEffect>();
    e->puffs = 4;
    world.step(kFrame);
    std::vector<Billboard> first = shown(*e);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first[0].additive);  // the flash
    // One flash and four puffs; flames and sparks stay at their defaults and add nothing.
    EXPECT_EQ(first.size(), 5u);

    frames(30);  // 0.5 s: the flash is over, the puffs have drifted up and out
    std::vector<Billboard> later = shown(*e);
    ASSERT_EQ(later.size(), 4u);
    for (const Billboard& b : later) {
        EXPECT_FALSE(b.additive);
        // The object stands at y = 5, so a greater height means the puff has risen.
        EXPECT_GT(b.center.y, 5.0f);
        EXPECT_GT(b.color.a, 0.0f);
    }

    frames(120);
    EXPECT_TRUE(shown(*e).empty());
    // A finished effect can be played again, and it shows at once, before any frame.
    e->play();
    EXPECT_FALSE(shown(*e).empty());
}

TEST_F(RenderTest, EffectsPlayOnGameTime) {
    Ref<MuzzleFlash> flash = object("muzzle")->addComponent<MuzzleFlash>();
    // The frames still run, but at scale 0 they add no game time.
    world.time().timeScale = 0.0f;
    frames(30);
    EXPECT_EQ(shown(*flash).size(), 1u);  // paused: the flash holds
    world.time().timeScale = 1.0f;
    // 0.1 s of game time outlasts the flash.
    frames(6);
    EXPECT_TRUE(shown(*flash).empty());

    // Enabling the object again plays it from the start.
    flash->object().setActive(false);
    flash->object().setActive(true);
    EXPECT_EQ(shown(*flash).size(), 1u);
}

TEST_F(RenderTest, BeamStandsUprightAboveItsObject) {
    Ref<HologramBeam> beam = object("beam", {3, 1, 0})->addComponent<HologramBeam>();
    beam->height = 10.0f;
    for (const Billboard& b : shown(*beam)) {
        EXPECT_TRUE(b.upright);
        EXPECT_TRUE(b.additive);
        // The base is at y = 1 and the beam 10 high, so its centre lies at 1 + 10 / 2 = 6.
        EXPECT_FLOAT_EQ(b.center.y, 6.0f);
        EXPECT_FLOAT_EQ(b.size.y, 10.0f);
    }
}

TEST_F(RenderTest, FogAndSkyCurves) {
    Fog fog;
    fog.start = 10.0f;
    fog.end = 110.0f;
    // Linear between start and end and clamped outside: at 60 the amount is (60 - 10) / (110 - 10)
    // = 0.5.
    const struct { float distance, amount; } fogCases[] = {{0, 0}, {10, 0}, {60, 0.5f}, {110, 1}, {1000, 1}};
    for (const auto& c : fogCases) EXPECT_FLOAT_EQ(fog.amount(c.distance), c.amount) << c.distance;
    fog.start = fog.end = 50.0f;  // a wall of fog, not a division by zero
    EXPECT_EQ(fog.amount(49.0f), 0.0f);
    // With start and end equal, the distance itself already counts as full fog.
    EXPECT_EQ(fog.amount(50.0f), 1.0f);

    SkyGradient sky;
    sky.top = {0, 0, 1};
    sky.horizon = {1, 1, 1};
    sky.bottom = {0, 1, 0};
    // The vector is not of unit length: only its direction picks the colour.
    EXPECT_EQ(sky.colorToward({0, 5, 0}), sky.top);
    EXPECT_EQ(sky.colorToward({1, 0, 0}), sky.horizon);
    EXPECT_EQ(sky.colorToward({0, -1, 0}), sky.bottom);
    // A zero vector has no direction and gets the horizon colour.
    EXPECT_EQ(sky.colorToward({0, 0, 0}), sky.horizon);
}

// The floor as a city has it: ground, a plaza on it, a lawn on the plaza, a street across, a car.
TEST_F(RenderTest, TheFloorIsGatheredWithoutWhatALayerOnItCoversAndJoinsTheFixedScenery) {
    const struct { const char* name; glm::vec3 position, size; } floor[] = {
        {"ground", {0, -0.005f, 0}, {1000, 0.02f, 1000}},
        {"plaza", {0, 0.015f, 0}, {166, 0.03f, 166}},
        {"lawn", {0, 0.03f, 42}, {60, 0.06f, 60}},
        {"street", {0, 0.021f, 0}, {12, 0.04f, 552}},
    };
    for (const auto& f : floor) mesh(f.name, "box", f.position, glm::vec3(0.5f))->size = f.size;
    mesh("car", "box", {20, 0.75f, 0}, glm::vec3(1, 0, 0))->size = {2, 1.5f, 4};
    const FrameScene frame = gatherFrame(world, {320, 180});
    const InstanceBatch& boxes = frame.batch(MeshShape::Box);

    // The pieces of the layer at height y that cover the point (x, z) from above.
    auto covering = [&](float y, float x, float z) {
        int n = 0;
        for (const MeshInstance& i : boxes.opaque) {
            const glm::vec3 c(i.model[3]);
            if (std::abs(c.y - y) < 1e-4f && std::abs(x - c.x) <= 0.5f * i.model[0].x && std::abs(z - c.z) <= 0.5f * i.model[2].z) ++n;
        }
        return n;
    };
    const struct { float y, x, z; int pieces; const char* what; } cases[] = {
        {-0.005f, 300, 300, 1, "the ground far out"},
        {-0.005f, 0, -90, 1, "the ground just past the plaza"},
        {-0.005f, 0, 0, 0, "no ground under the plaza"},
        {-0.005f, 70, -70, 0, "nor under its corner"},
        {0.015f, 0, -40, 1, "the plaza beside the lawn"},
        {0.015f, 0, 42, 0, "no plaza under the lawn"},
        {0.03f, 0, 42, 1, "the lawn whole"},
        {0.021f, 0, 200, 1, "the street whole: it lies across, not inside"},
    };
    for (const auto& c : cases) EXPECT_EQ(covering(c.y, c.x, c.z), c.pieces) << c.what;
    // The strips reach half a metre under the layer they go round, and no further.
    float ground = 0.0f;
    for (const MeshInstance& i : boxes.opaque) {
        if (std::abs(i.model[3].y + 0.005f) < 1e-4f) ground += i.model[0].x * i.model[2].z;
    }
    EXPECT_NEAR(ground, 1000.0f * 1000.0f - 165.0f * 165.0f, 1.0f);

    for (const MeshInstance& i : boxes.opaque) {
        EXPECT_EQ(i.scenery, i.model[3].y < 0.5f) << "the floor is fixed scenery, the car is not (at y " << i.model[3].y << ")";
    }
}

// The minimap's picture from the gathered frame: the moving things only, where they are, in the
// colour the sun gives their upper side, the higher over the lower.
TEST_F(RenderTest, MinimapPictureOutlinesTheMovingThingsFromAbove) {
    FrameScene frame;
    frame.light.direction = glm::normalize(glm::vec3(0, -1, 0));
    frame.light.color = glm::vec3(0.5f);
    frame.light.ambient = glm::vec3(0.25f);
    frame.minimap = MinimapSetup{{0, 0, 0}, 100.0f, 100, glm::vec3(0.1f)};
    auto box = [&](glm::vec3 at, glm::vec3 size, glm::vec3 color, bool scenery = false) {
        frame.batch(MeshShape::Box).opaque.push_back({glm::scale(glm::translate(glm::mat4(1.0f), at), size), glm::vec4(color, 1), {}, scenery});
    };
    box({20, 1, 10}, {4, 2, 2}, {1, 0, 0});          // a car north-east
    box({20, 3, 10}, {1, 1, 1}, {0, 1, 0});          // something on its roof
    box({0, 5, 0}, {10, 10, 10}, {1, 1, 1}, true);   // a building: in the layer
    box({400, 1, 0}, {4, 2, 2}, {1, 1, 1});          // off the map
    box({-20, 1, 0}, {0.001f, 0.001f, 0.001f}, {1, 1, 1});  // under a pixel
    const MinimapPicture p = pictureMinimap(frame, {{-100, -100}, 200}, 7);
    EXPECT_EQ(p.layerTexture, 7u);
    EXPECT_EQ(p.layerTopLeft, glm::vec2(0.25f, 0.75f)) << "the square's north-west corner, 50 m from the centre";
    EXPECT_EQ(p.layerBottomRight, glm::vec2(0.75f, 0.25f));
    ASSERT_EQ(p.marks.size(), 2u);
    EXPECT_FLOAT_EQ(p.marks[0].top, 2.0f) << "the car first";
    glm::vec2 lo(1.0f), hi(0.0f);
    for (glm::vec2 q : p.marks[0].outline) lo = glm::min(lo, q), hi = glm::max(hi, q);
    EXPECT_NEAR(lo.x, 0.68f, 1e-5f);  // 18 m east of the west edge's 50 m: (50 + 18) / 100
    EXPECT_NEAR(hi.x, 0.72f, 1e-5f);
    EXPECT_NEAR(lo.y, 0.39f, 1e-5f);  // 11 m north: 0.5 - 0.11 from the top
    EXPECT_NEAR(hi.y, 0.41f, 1e-5f);
    EXPECT_NEAR(p.marks[0].color.r, 0.75f, 1e-5f) << "ambient and the full sun on its roof";
    EXPECT_EQ(p.marks[1].color.g, p.marks[0].color.r);
}

}  // namespace
}  // namespace rendertest
