// The fuller look's effects and its switch: fire that dies down and sparks that fall, a rocket's
// smoke trail, snow that stays round the camera, the sun's disc, and drawables marked as detail
// left out of a frame when the look is switched to plain.

#include "RenderFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameScene.h"
#include "platform/render/SmokeTrail.h"
#include "platform/render/SnowFall.h"
#include "platform/render/SunDisc.h"

namespace rendertest {
namespace {

// Plays effects in a small world at 60 frames per second and compares the billboards they hand out
// early and later. The comparisons go by index, so they rely on the order within a list: flames
// before sparks, a trail's glow after its puffs, each snowflake in its own place. Snow and sun
// disc are placed relative to the camera tagged MainCamera, which is set up before the first
// frame. The last test gathers whole frames instead, to see what the detail switch leaves out.
std::vector<Billboard> shown(const Effect& e) {
    std::vector<Billboard> out;
    e.collect(out);
    return out;
}

// Sums over all batches, so the result does not depend on how the meshes are grouped.
std::size_t instancesIn(const FrameScene& f) {
    std::size_t n = 0;
    for (const InstanceBatch& b : f.batches) n += b.opaque.size() + b.transparent.size();
    return n;
}

TEST_F(RenderTest, FireDiesDownWhileSparksFlyOutAndFallBack) {
    Ref<ExplosionEffect> e = object("fire", {0, 1, 0})->addComponent<ExplosionEffect>();
    // Without flash and puffs the list holds just 5 flames and 6 sparks, the 11 billboards
    // expected below.
    e->flashTime = 0.0f;
    e->puffs = 0;
    e->flames = 5;
    e->fireTime = 1.0f;
    e->sparks = 6;
    frames(6);  // 0.1 s
    const std::vector<Billboard> early = shown(*e);
    ASSERT_EQ(early.size(), 11u);
    frames(30);  // 0.6 s
    const std::vector<Billboard> later = shown(*e);
    ASSERT_EQ(later.size(), 11u);
    // Flames take indices 0 to 4 and sparks 5 to 10; the size checks above keep both lists in
    // range.
    for (int i = 0; i < 5; ++i) {
        EXPECT_LT(later[i].color.a, early[i].color.a) << "flame " << i << " fades";
        EXPECT_LT(later[i].size.x, early[i].size.x) << "flame " << i << " shrinks";
    }
    for (int i = 5; i < 11; ++i) {
        // The fire stands at x = z = 0, so this length is the horizontal distance from it; height
        // is left out because sparks also fall.
        const glm::vec2 outEarly(early[i].center.x, early[i].center.z), outLater(later[i].center.x, later[i].center.z);
        EXPECT_GT(glm::length(outLater), glm::length(outEarly)) << "spark " << i << " flies outwards";
    }
    frames(30);  // 1.1 s: the fire is out and the sparks have burnt out
    EXPECT_TRUE(shown(*e).empty());
}

TEST_F(RenderTest, ARocketLeavesPuffsAlongItsPathThatThinOutAndGo) {
    ObjectRef rocket = object("rocket");
    Ref<SmokeTrail> trail = rocket->addComponent<SmokeTrail>();
    trail->spacing = 1.0f;
    trail->life = 0.5f;
    frames(1);
    for (int i = 0; i < 30; ++i) {  // 15 m in half a second
        // Half a metre per frame is half the spacing, so about every second frame leaves a puff.
        rocket->transform().setPosition(rocket->transform().position() + glm::vec3(0, 0, 0.5f));
        frames(1);
    }
    // 15 m at a spacing of 1 m gives about 15 puffs; the bound leaves room for the first ones,
    // whose half second is just running out.
    EXPECT_GE(trail->puffCount(), 13u);
    const std::vector<Billboard> b = shown(*trail);
    // The glow is the last entry and the newest puff the one before it, hence the index size() - 2
    // and the need for two entries.
    ASSERT_GE(b.size(), 2u);
    EXPECT_LT(b.front().color.a, b[b.size() - 2].color.a) << "the oldest puff is the thinnest";
    EXPECT_TRUE(b.back().additive) << "the glow at the tail";
    // 40 frames are about 0.67 s, longer than the puffs' life of 0.5 s.
    frames(40);  // stopped: the puffs go, the glow stays on the rocket
    EXPECT_EQ(trail->puffCount(), 0u);
    EXPECT_EQ(shown(*trail).size(), 1u);
    // Placed far away in one frame: no line of puffs across the gap.
    rocket->transform().setPosition({500, 0, 0});
    frames(1);
    EXPECT_EQ(trail->puffCount(), 0u);
}

TEST_F(RenderTest, SnowFallsRoundTheCameraWhereverItGoes) {
    // The camera is far from the origin, where the snow object stands, so flakes near the camera
    // cannot be there by accident.
    ObjectRef cam = object("Main Camera", {1000, 20, -400});
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    Ref<SnowFall> snow = object("snow")->addComponent<SnowFall>();
    snow->flakes = 200;
    frames(1);
    const std::vector<Billboard> first = shown(*snow);
    ASSERT_EQ(first.size(), 200u);
    for (const Billboard& f : first) {
        // Half the extent to either side, with 1 m of slack.
        EXPECT_LE(std::abs(f.center.x - 1000.0f), snow->extent * 0.5f + 1.0f);
        EXPECT_LE(std::abs(f.center.z + 400.0f), snow->extent * 0.5f + 1.0f);
    }
    frames(30);
    const std::vector<Billboard> later = shown(*snow);
    int fell = 0;
    // Compares each flake with itself by index; a true comparison adds 1.
    for (std::size_t i = 0; i < later.size(); ++i) fell += later[i].center.y < first[i].center.y;
    EXPECT_GT(fell, 150) << "most flakes are lower half a second later (the rest wrapped to the top)";
}

TEST_F(RenderTest, TheSunsDiscStandsFarOffTowardsTheLight) {
    ObjectRef cam = object("Main Camera", {10, 2, 0});
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    ObjectRef sun = object("Sun");
    sun->transform().setEulerAngles({10, 0, 0});  // low, shining along +z
    Ref<DirectionalLight> light = sun->addComponent<DirectionalLight>();
    Ref<SunDisc> disc = sun->addComponent<SunDisc>();
    frames(1);
    const std::vector<Billboard> b = shown(*disc);
    ASSERT_FALSE(b.empty());
    const glm::vec3 toward = glm::normalize(b.back().center - cam->transform().position());
    // The dot product of two unit vectors is 1 when they agree; this tolerance allows a little
    // under one degree.
    EXPECT_NEAR(glm::dot(toward, -light->direction()), 1.0f, 1e-4f);
    EXPECT_GT(toward.y, 0.0f) << "above the horizon";
}

TEST_F(RenderTest, ThePlainLookLeavesOutWhatIsMarkedAsDetail) {
    ObjectRef cam = object("Main Camera", {0, 2, -10});
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    mesh("wall", "box", {}, glm::vec3(0.5f));
    // Each kind, mesh and effect, gets one plain and one detail item, so the plain look should
    // halve both counts.
    mesh("window", "box", {0, 1, -0.6f}, glm::vec3(1.0f))->detail = true;
    object("flash")->addComponent<MuzzleFlash>();
    object("fire")->addComponent<MuzzleFlash>()->detail = true;
    // One frame only: muzzle flashes are short and would drop out of the billboard count after a
    // few more.
    frames(1);
    RenderList& list = RenderList::of(world);
    const FrameScene full = gatherFrame(world, {320, 180});
    EXPECT_EQ(instancesIn(full), 2u);
    EXPECT_EQ(full.billboards.size(), 2u);
    list.setDetail(false);
    const FrameScene plain = gatherFrame(world, {320, 180});
    EXPECT_EQ(instancesIn(plain), 1u);
    EXPECT_EQ(plain.billboards.size(), 1u);
    // Switching back restores the count without a frame, so the plain look only skips the detail
    // and does not remove it.
    list.setDetail(true);
    EXPECT_EQ(instancesIn(gatherFrame(world, {320, 180})), 2u);
}

}  // namespace
}  // namespace rendertest
