// Contact-begin events from real Bullet steps: once per pair of objects when the contact begins,
// on both sides, as trigger or collision.

#include <algorithm>

#include "PhysicsFixture.h"
#include "platform/physics/SphereCollider.h"

namespace physicstest {
namespace {

// Exact, whole-line matches, so a repeated event shows up as 2. Tests that use it leave the order
// of the lines open; those that compare whole vectors pin the order too.
int count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The zone spans y = 3 to 7 and the ball starts at 12. In 100 steps (2 s) free fall covers about
// 19.6 m, so the ball enters, crosses and leaves the zone within the run.
TEST_F(PhysicsTest, ATriggerContactFiresOnceOnEntry) {
    ObjectRef zone = object("zone", {0.0f, 5.0f, 0.0f});
    auto volume = zone->addComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {4.0f, 4.0f, 4.0f};
    zone->addComponent<ContactLog>();
    Ref<RigidBody> ball = box("ball", {0.0f, 12.0f, 0.0f}, 1.0f, glm::vec3(0.5f));
    ball->object().addComponent<ContactLog>();

    steps(100);  // falls into the zone, through it and out below
    const auto lines = takeLines();
    // The total of two rules out repeats while the ball is inside, and any extra line when it
    // leaves.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(count(lines, "zone trigger ball"), 1);
    EXPECT_EQ(count(lines, "ball trigger zone"), 1);
    EXPECT_LT(ball->transform().position().y, 0.0f);  // a trigger holds nothing up
}

// Only the zone carries a log, so each entry yields one line. The contact has to end between the
// passes for the second one to count as a new beginning.
TEST_F(PhysicsTest, ATriggerThatIsLeftAndEnteredAgainFiresAgain) {
    ObjectRef zone = object("zone");
    auto volume = zone->addComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 1.0f;
    zone->addComponent<ContactLog>();
    Ref<RigidBody> probe = box("probe", {0.0f, 0.0f, -3.0f}, 1.0f, glm::vec3(0.2f));
    probe->useGravity = false;
    probe->setVelocity({0.0f, 0.0f, 5.0f});
    // 1.2 s at 5 m/s is 6 m: the probe goes from z = -3 to about 3, well clear of the 1 m sphere
    // on both sides, before it is sent back.
    steps(60);  // through the zone once
    probe->setVelocity({0.0f, 0.0f, -5.0f});
    steps(60);  // and back through it
    EXPECT_EQ(count(takeLines(), "zone trigger probe"), 2);
}

TEST_F(PhysicsTest, ACollisionReachesBothSidesOnceWhileItLasts) {
    ObjectRef floor = ground();
    floor->addComponent<ContactLog>();
    Ref<RigidBody> crate = box("crate", {0.0f, 3.0f, 0.0f});
    crate->object().addComponent<ContactLog>();
    steps(200);  // lands, settles, rests (and falls asleep)
    const auto lines = takeLines();
    // Compares the whole list, so it checks the order as well as the count: the ground's line
    // comes before the crate's. A contact reported anew on each step of resting would add lines
    // here.
    EXPECT_EQ(lines, (std::vector<std::string>{"ground collision crate", "crate collision ground"}));
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(crate->isSleeping());
}

// The crate's underside starts 5 m above the floor and lands after about 1.01 s, near step 51 of
// 80. Each log keeps just its latest contact in `last`, which is what the checks read.
TEST_F(PhysicsTest, ContactsTellTheOtherSideTheNormalAndTheClosingSpeed) {
    ObjectRef floor = ground();
    auto floorLog = floor->addComponent<ContactLog>();
    Ref<RigidBody> crate = box("crate", {0.0f, 5.5f, 0.0f});
    auto crateLog = crate->object().addComponent<ContactLog>();
    steps(80);
    EXPECT_EQ(crateLog->last.other, floor);
    EXPECT_EQ(floorLog->last.other, crate->objectRef());
    EXPECT_NEAR(crateLog->last.normal.y, 1.0f, 1e-3f);   // towards the crate
    EXPECT_NEAR(floorLog->last.normal.y, -1.0f, 1e-3f);  // towards the floor
    // Free fall over 5 m gives sqrt(2 * 9.81 * 5), about 9.9 m/s. One step of gravity changes the
    // speed by about 0.2 m/s, so the tolerance covers two steps of difference in when the contact
    // is found.
    EXPECT_NEAR(crateLog->last.relativeSpeed, std::sqrt(2.0f * kGravity * 5.0f), 0.4f);
    EXPECT_NEAR(crateLog->last.point.y, 0.0f, 0.05f);
}

// Both spheres touch the ground, but contacts are counted per pair of objects, not per pair of
// colliders, so a single line is expected. Only the dumbbell has a log.
TEST_F(PhysicsTest, TwoCollidersOfOneBodyMakeOneContact) {
    ground();
    ObjectRef dumbbell = object("dumbbell", {0.0f, 2.0f, 0.0f});
    dumbbell->addComponent<SphereCollider>()->center = {-1.0f, 0.0f, 0.0f};
    dumbbell->addComponent<SphereCollider>()->center = {1.0f, 0.0f, 0.0f};
    dumbbell->addComponent<RigidBody>();
    dumbbell->addComponent<ContactLog>();
    steps(100);
    EXPECT_EQ(takeLines(), std::vector<std::string>{"dumbbell collision ground"});
    EXPECT_NEAR(dumbbell->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, KinematicBodiesMeetTriggersButNotScenery) {
    ObjectRef zone = object("zone", {0.0f, 0.0f, 2.0f});
    auto volume = zone->addComponent<BoxCollider>();
    volume->isTrigger = true;
    zone->addComponent<ContactLog>();
    ObjectRef wall = object("wall", {0.0f, 0.0f, 4.0f});
    wall->addComponent<BoxCollider>();
    wall->addComponent<ContactLog>();
    // The mover has no log of its own; the wall and the zone have one each, so a contact with the
    // wall would show up as an extra line.
    Ref<RigidBody> mover = box("mover", {0.0f, 0.0f, 0.0f});
    mover->isKinematic = true;
    // The transform is moved by hand before each step, 50 times 0.1 m, which takes the mover from
    // z = 0 through the zone at 2 and the wall at 4 to z = 5.
    for (int i = 0; i < 50; ++i) {
        mover->transform().translate({0.0f, 0.0f, 0.1f}, Space::World);
        steps(1);
    }
    EXPECT_EQ(takeLines(), std::vector<std::string>{"zone trigger mover"});
    EXPECT_NEAR(mover->transform().position().z, 5.0f, 1e-4f);  // went through the wall
}

// Here the trigger is on the falling body and the floor is solid. One trigger side is enough to
// make the event a trigger on the floor's side too, and to let the body fall through.
TEST_F(PhysicsTest, ATriggerRidingOnABodyMeetsScenery) {
    ObjectRef floor = ground();
    floor->addComponent<ContactLog>();
    ObjectRef rocket = object("rocket", {0.0f, 3.0f, 0.0f});
    auto sensor = rocket->addComponent<SphereCollider>();
    sensor->isTrigger = true;
    sensor->radius = 0.3f;
    rocket->addComponent<RigidBody>();
    steps(60);
    EXPECT_EQ(takeLines(), std::vector<std::string>{"ground trigger rocket"});
    EXPECT_LT(rocket->transform().position().y, -1.0f);  // nothing solid held it up
}

TEST_F(PhysicsTest, AColliderOnAChildRidesWithTheBodyAboveIt) {
    ground();
    // A robot whose hand sticks out of its body, overlapping it a little.
    Ref<RigidBody> robot = box("robot", {0.0f, 1.0f, 0.0f}, 80.0f, {1.0f, 2.0f, 1.0f});
    // Kept upright, the robot holds the hand at its own z + 0.7, which the last check of this test
    // relies on.
    robot->freezeRotation = true;
    ObjectRef hand = world.createObject("hand", robot->objectRef());
    hand->transform().setLocalPosition({0.0f, 0.0f, 0.7f});
    hand->setTag("PlayerHand");
    // The hand spans z = 0.4 to 1.0 and the robot's box ends at 0.5, so the two overlap by 0.1 m.
    // Colliding with each other would push the robot along z.
    hand->addComponent<BoxCollider>()->size = glm::vec3(0.6f);
    hand->addComponent<ContactLog>();
    steps(50);
    // Its own hand neither pushes the robot nor touches it.
    EXPECT_NEAR(robot->transform().position().z, 0.0f, 1e-3f);
    EXPECT_NEAR(robot->transform().position().y, 1.0f, 0.02f);
    EXPECT_TRUE(takeLines().empty());

    // An enemy's trigger zone ahead, standing on its own: the hand reaches into it as the robot walks.
    ObjectRef enemy = object("enemy", {0.0f, 1.0f, 3.0f});
    enemy->addComponent<BoxCollider>()->isTrigger = true;
    enemy->addComponent<ContactLog>();
    // 36 moves of 0.05 m carry the robot 1.8 m. The hand's centre ends at 0.7 + 1.8 = 2.5 and its
    // front at 2.8, while the robot's own box only gets to 2.3.
    for (int i = 0; i < 36; ++i) {
        robot->transform().translate({0.0f, 0.0f, 0.05f}, Space::World);
        steps(1);
    }
    const auto lines = takeLines();
    // The event names the child that holds the collider, not the robot whose body carries it, and
    // the log on the child hears it.
    EXPECT_EQ(count(lines, "enemy trigger hand"), 1);
    EXPECT_EQ(count(lines, "hand trigger enemy"), 1);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_NEAR(hand->transform().position().z, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, IgnoredObjectsPassThroughEachOtherWithoutContacts) {
    ObjectRef floor = ground();
    floor->addComponent<ContactLog>();
    Ref<RigidBody> ghost = box("ghost", {0.0f, 2.0f, 0.0f});
    ghost->object().addComponent<ContactLog>();
    // Set before the first step, so the pair never gets to touch. Both objects have logs, and both
    // must stay silent.
    physics().ignoreCollisions(ghost->objectRef(), floor);
    steps(100);
    EXPECT_TRUE(takeLines().empty());
    EXPECT_LT(ghost->transform().position().y, -5.0f);
}

TEST_F(PhysicsTest, IgnoringTakesEffectOnAContactThatAlreadyTouches) {
    ObjectRef floor = ground();
    Ref<RigidBody> crate = box("crate", {0.0f, 0.5f, 0.0f});
    crate->object().addComponent<ContactLog>();
    steps(10);
    // The crate starts exactly on the floor, so contact begins at once. Taking the lines also
    // empties the log shared by all ContactLog components.
    EXPECT_EQ(takeLines().size(), 1u);
    // The static object comes first here and second in the test above, so the two tests cover both
    // argument orders.
    physics().ignoreCollisions(floor, crate->objectRef());
    // A body that has gone to sleep is not simulated and would hang in place although its support
    // is gone.
    crate->wakeUp();
    steps(50);
    EXPECT_LT(crate->transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, AStaticBoxSetIsOneObjectOfManyBoxes) {
    ObjectRef city = object("city");
    auto boxes = city->addComponent<StaticBoxSet>();
    // A 10 by 10 grid with centres 10 m apart: i = 43 gives column 3 and row 4, so x = 30 and z =
    // 40, right under the crate. The boxes reach from y = -1 to 1.
    for (int i = 0; i < 100; ++i)
        boxes->addBox({static_cast<float>(i % 10) * 10.0f, 0.0f, static_cast<float>(i / 10) * 10.0f}, {4.0f, 2.0f, 4.0f});
    boxes->refresh();
    city->addComponent<ContactLog>();
    Ref<RigidBody> crate = box("crate", {30.0f, 5.0f, 40.0f});
    steps(100);
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.02f);  // on the roof of box (3, 4)
    EXPECT_EQ(takeLines(), std::vector<std::string>{"city collision crate"});
    // One collision object for each of the 100 boxes plus one for the crate, even though contacts
    // and ray hits name the city alone.
    EXPECT_EQ(physics().collisionObjectCount(), 101u);

    // Box (5, 5) has its roof at y = 1, so a ray from y = 10 travels 9 m. At x = z = 55 the ray
    // falls in the gap between boxes that end at 52 and start again at 58.
    auto hit = physics().raycast({50.0f, 10.0f, 50.0f}, {0.0f, -1.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, city);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    EXPECT_FALSE(physics().raycast({55.0f, 10.0f, 55.0f}, {0.0f, -1.0f, 0.0f}, 100.0f).has_value());  // between the boxes
}

// No step runs in this test: the queries have to find colliders as soon as they are placed.
TEST_F(PhysicsTest, OverlapSphereFindsEachObjectOnceAndRaysSkipTriggers) {
    ObjectRef zone = object("zone", {0.0f, 0.0f, 0.0f});
    auto volume = zone->addComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 3.0f;
    ObjectRef pair = object("pair", {2.0f, 0.0f, 0.0f});
    pair->addComponent<SphereCollider>()->radius = 0.5f;
    pair->addComponent<BoxCollider>()->center = {0.5f, 0.0f, 0.0f};
    ObjectRef far = object("far", {20.0f, 0.0f, 0.0f});
    far->addComponent<SphereCollider>();

    // The query sphere lies wholly inside the zone and reaches x = 2, while the pair's sphere
    // begins at 1.5. The pair has two colliders but may appear only once.
    const auto near = physics().overlapSphere({0.0f, 0.0f, 0.0f}, 2.0f);
    EXPECT_EQ(near.size(), 2u);
    EXPECT_NE(std::find(near.begin(), near.end(), zone), near.end());
    EXPECT_NE(std::find(near.begin(), near.end(), pair), near.end());
    // The last argument, false, leaves triggers out, so the zone drops from the result.
    EXPECT_EQ(physics().overlapSphere({0.0f, 0.0f, 0.0f}, 2.0f, false), std::vector<ObjectRef>{pair});

    auto hit = physics().raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, pair);
    // With triggers included, the ray meets the zone's surface at x = -3 before it gets to the
    // pair at 1.5.
    EXPECT_EQ(physics().raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, true)->object, zone);
    // A direction of zero length gives no hit, even though the ray has a length of 100.
    EXPECT_FALSE(physics().raycast({-10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 100.0f).has_value());
}

TEST_F(PhysicsTest, ASphereCastStopsItsCentreARadiusShortOfTheFirstWallAndPassesWhatItIsToldTo) {
    ground();
    ObjectRef wall = object("wall", {10.0f, 2.0f, 0.0f});
    wall->addComponent<BoxCollider>()->size = {2.0f, 4.0f, 10.0f};  // its near face at x = 9
    Ref<RigidBody> crate = box("crate", {5.0f, 1.0f, 0.0f}, 1.0f, glm::vec3(1.0f));
    ObjectRef zone = object("zone", {3.0f, 1.0f, 0.0f});
    zone->addComponent<SphereCollider>()->isTrigger = true;
    const glm::vec3 from{0.0f, 1.0f, 0.0f}, east{1.0f, 0.0f, 0.0f};

    // Starting on the ground (a sphere of 1.5 m at 1 m overlaps it) and leaving it: the crate is
    // the first hit, triggers never are.
    auto hit = physics().sphereCast(from, east, 1.5f, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, crate->objectRef());
    // The crate's near face is at x = 4.5, and the centre stops a radius of 1.5 short of it, at
    // 3.0. The zone in between is passed over.
    EXPECT_NEAR(hit->distance, 3.0f, 0.05f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 0.05f);

    // Scenery only, or the crate ignored: the wall, its face a radius ahead of the centre.
    for (const CastFilter& filter : {CastFilter{true, {}}, CastFilter{false, crate->objectRef()}}) {
        // The first filter skips the crate because it is a dynamic body, the second because it is
        // named. The centre then stops at 9 - 0.5 = 8.5, while the hit point lies on the wall's
        // face at x = 9.
        hit = physics().sphereCast(from, east, 0.5f, 20.0f, filter);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object, wall);
        EXPECT_NEAR(hit->distance, 8.5f, 0.05f);
        EXPECT_NEAR(hit->point.x, 9.0f, 0.05f);
    }
    // Short of the wall, away from it, or no sphere: nothing.
    EXPECT_FALSE(physics().sphereCast(from, east, 0.5f, 8.0f, {true, {}}).has_value());
    EXPECT_FALSE(physics().sphereCast(from, -east, 0.5f, 20.0f).has_value());
    EXPECT_FALSE(physics().sphereCast(from, east, 0.0f, 20.0f).has_value());
    EXPECT_FALSE(physics().sphereCast(from, glm::vec3(0.0f), 0.5f, 20.0f).has_value());
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirObjectWhenGameCodeMovesIt) {
    ObjectRef door = object("door", {0.0f, 0.5f, 0.0f});
    door->addComponent<BoxCollider>()->size = {4.0f, 1.0f, 4.0f};
    Ref<RigidBody> crate = box("crate", {0.0f, 3.0f, 0.0f});
    steps(100);
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.02f);
    // The door's new place spans x = 8 to 12, so nothing is left under the crate at x = 0.
    door->transform().setPosition({10.0f, 0.5f, 0.0f});  // slides away
    crate->wakeUp();
    steps(50);
    EXPECT_LT(crate->transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, NoStepRunsAtTimeScaleZero) {
    Ref<RigidBody> rb = box("ball", {0.0f, 10.0f, 0.0f});
    world.time().timeScale = 0.0f;
    steps(50);
    // Exact equality on purpose: even one step of gravity would change the height.
    EXPECT_EQ(rb->transform().position().y, 10.0f);
}

}  // namespace
}  // namespace physicstest
