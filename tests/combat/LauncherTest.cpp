// The lock-on launcher: cadence, launch points, magazine and reload, acquisition and lock loss,
// and the markers with the distance label.
#include "CombatFixture.h"

#include "game/combat/WeaponLauncher11.h"
#include "platform/core/RecordingOverlay.h"
#include "platform/packages/HomingMover.h"
#include "platform/settings/PlayerSettings.h"

namespace combattest {

using ironshift::WeaponLauncher11;

// In a level, so each muzzle flash and missile reaches the player controller as it does in play.
class LauncherTest : public CombatLevelTest {
protected:
    // A launcher at the origin looking along +z, with a missile template, and a camera on the
    // main camera object, also at the origin looking along +z.
    void SetUp() override {
        startCombatLevel(0);
        view = &*camera->addComponent<Camera>();
        launcher = &*world.createObject("Launcher")->addComponent<WeaponLauncher11>();
        missile = world.createTemplateObject("Missile");
        // Missiles stay where they were launched, so tests can read the launch position even after
        // further frames.
        missile->addComponent<HomingMover>()->Speed = 0.0f;
        missile->addComponent<ProjectileDamage>();
        launcher->Missile = TemplateRef{missile};
        // Without spread a missile's forward axis can be compared exactly with the launcher's.
        launcher->Spread = 0.0f;
        // The launcher starts in this frame and adds its AudioSource, which the reload tests fetch
        // from it.
        frames(1);
    }
    // An object of `tag` at `at`.
    ObjectRef tagged(const std::string& name, const std::string& tag, glm::vec3 at) {
        ObjectRef o = world.createObject(name);
        o->setTag(tag);
        o->transform().setPosition(at);
        return o;
    }
    // Finds missiles by name among the root objects; the template is not among them. The newest
    // comes last, which the launch point test relies on.
    std::vector<ObjectRef> missiles() {
        std::vector<ObjectRef> out;
        for (const ObjectRef& r : world.roots()) {
            if (r->name() == "Missile") out.push_back(r);
        }
        return out;
    }
    // The controller logs this once per projectile, not once per shot: a shot with NumBullet = 2
    // adds two.
    int projectilesFired() { return logCount("firebuttonin2"); }
    // Asks for a shot every frame for `s` seconds; returns the game times of the shots.
    std::vector<double> holdTrigger(double s) {
        std::vector<double> shots;
        // Measured in game time, so the loop ends only while time is running; a dialog that stops
        // time would keep it going for ever.
        const double until = world.time().time + s;
        while (world.time().time < until) {
            const int before = projectilesFired();
            launcher->Shoot();
            // Any increase counts as one shot, however many projectiles it had.
            if (projectilesFired() > before) shots.push_back(world.time().time);
            frames(1);
        }
        return shots;
    }
    ObjectRef lock() { return launcher->lockedTarget(); }
    // A point in game time, not a remaining duration: the moment the lock was last lost, from
    // which the cool-down is counted.
    float lockResetAt() { return field<float>(*launcher, "timetolockcount"); }

    // Plain pointers to components that belong to the world; they hold only while their objects
    // exist.
    Camera* view = nullptr;
    WeaponLauncher11* launcher = nullptr;
    ObjectRef missile;
};

TEST_F(LauncherTest, HeldTriggerFiresAtMostOncePerTwiceTheFireRate) {
    // Enough that no reload interrupts the series.
    launcher->Ammo = 1000;
    const std::vector<double> shots = holdTrigger(2.0);
    // Gaps of more than 0.2 s allow ten shots in 2 s, at 0 and then up to just past 1.8 s. Shots
    // fall on whole frames, which stretches the gaps, so eight are enough.
    ASSERT_GE(shots.size(), 8u);
    EXPECT_LE(shots.size(), 10u);
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_GT(shots[i] - shots[i - 1], 0.2 - 1e-4) << i;
}

TEST_F(LauncherTest, EachShotAndProjectileTellsThePlayerController) {
    // One flash and two projectiles make three calls to the controller: three triggers and three
    // delayed checks, but different log lines for the flash and the projectiles.
    launcher->NumBullet = 2;
    launcher->Muzzle = TemplateRef{world.createTemplateObject("Flash")};
    const std::size_t before = world.pendingDelayedCalls();
    launcher->Shoot();
    EXPECT_EQ(world.pendingDelayedCalls(), before + 3) << "one check for the flash, one per projectile";
    EXPECT_EQ(robotAnimator->triggerCount("fireplay"), 3);
    EXPECT_EQ(logCount("firebuttonin"), 1);
    EXPECT_EQ(logCount("firebuttonin2"), 2);
}

TEST_F(LauncherTest, MuzzleFlashesSitOnTheNextLaunchPointAndGoAfterTheirLifeTime) {
    launcher->FireRate = 0.0f;
    launcher->MuzzleLifeTime = 0.5f;
    launcher->Muzzle = TemplateRef{world.createTemplateObject("Flash")};
    for (int i = 0; i < 2; ++i) {
        ObjectRef point = world.createObject("Outer" + std::to_string(i), launcher->objectRef());
        // The points stand one unit apart, so a position tells which of them was used.
        point->transform().setLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        launcher->MissileOuter.push_back(point);
    }
    // The shot leaves point 0 and the index moves on to 1 before the flash gets its parent. The
    // flash therefore hangs on point 1 but keeps its place at point 0.
    launcher->Shoot();
    const ObjectRef flash = world.find("Flash");
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->transform().parent(), launcher->MissileOuter[1]) << "the point after the advance";
    {
        SCOPED_TRACE("placed where the shot left, point 0");
        expectNear(flash->transform().position(), {0, 0, 0});
    }
    seconds(0.6);
    EXPECT_FALSE(flash);
}

TEST_F(LauncherTest, MissilesComeFromEachPointInTurnWithTheLockAndOwner) {
    // Takes away the wait between shots, so the four shots can follow one another frame by frame.
    launcher->FireRate = 0.0f;
    launcher->Seeker = true;
    launcher->TimeToLock = 0.0f;
    const ObjectRef enemy = tagged("Enemy1", "Enemy", {0, 0, 30});
    for (int i = 0; i < 3; ++i) {
        ObjectRef point = world.createObject("Outer" + std::to_string(i), launcher->objectRef());
        point->transform().setLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        launcher->MissileOuter.push_back(point);
    }
    // Gives the launcher time to find the enemy, since a missile is handed the lock held at the
    // moment of the shot.
    seconds(0.1);
    ASSERT_EQ(lock(), enemy);
    std::vector<float> xs;
    for (int shot = 0; shot < 4; ++shot) {
        launcher->Shoot();
        const std::vector<ObjectRef> now = missiles();
        ASSERT_EQ(now.size(), static_cast<std::size_t>(shot + 1));
        const ObjectRef newest = now.back();
        xs.push_back(newest->transform().position().x);
        EXPECT_EQ(newest->getComponent<HomingMover>()->Target, enemy);
        EXPECT_EQ(newest->getComponent<HomingMover>()->Owner, launcher->objectRef()) << "the launcher is its own root";
        EXPECT_EQ(launcher->Ammo, 9 - shot);
        EXPECT_EQ(newest->getComponent<ProjectileDamage>()->Owner, launcher->objectRef());
        frames(1);
    }
    // Four shots over three points: the index wraps from 2 back to 0.
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 0}));
}

TEST_F(LauncherTest, WithoutLaunchPointsEveryMissileLeavesTheLauncherAlongItsForwardAxis) {
    launcher->transform().setPosition({5, 1, 2});
    // A yaw of 90 degrees turns the forward axis from +z to +x, so a missile that ignored the
    // launcher's rotation would be noticed.
    launcher->transform().setEulerAngles({0, 90, 0});
    launcher->NumBullet = 3;
    launcher->Shoot();
    const std::vector<ObjectRef> shot = missiles();
    ASSERT_EQ(shot.size(), 3u);
    for (const ObjectRef& m : shot) {
        expectNear(m->transform().position(), {5, 1, 2});
        expectNear(m->transform().forward(), {1, 0, 0});
    }
    EXPECT_EQ(launcher->Ammo, 9) << "one shot, however many projectiles";
}

TEST_F(LauncherTest, AnEmptyMagazineReloadsWithItsSoundsAndDropsTheLock) {
    launcher->Ammo = 2;
    // Differs from the 2 rounds loaded, so the refill is seen to go to AmmoMax and not back to the
    // starting amount.
    launcher->AmmoMax = 5;
    launcher->FireRate = 0.0f;
    launcher->Seeker = true;
    launcher->TimeToLock = 0.0f;
    launcher->SoundReloading = AudioClip{"reloading"};
    launcher->SoundReloaded = AudioClip{"reloaded"};
    const ObjectRef enemy = tagged("Enemy1", "Enemy", {0, 0, 30});
    seconds(0.1);
    ASSERT_EQ(lock(), enemy);
    auto& audio = *launcher->getComponent<AudioSource>();  // added by the launcher when it started

    launcher->Shoot();
    frames(1);
    launcher->Shoot();
    EXPECT_EQ(launcher->Ammo, 0);
    // Shoot only uses up the last round; the reload begins in the launcher's next frame. A shot
    // asked for in between finds no ammunition and fires nothing.
    EXPECT_FALSE(launcher->Reloading);
    launcher->Shoot();
    EXPECT_EQ(missiles().size(), 2u) << "an empty magazine fires nothing";

    frames(1);
    const double started = world.time().time;
    EXPECT_TRUE(launcher->Reloading);
    EXPECT_FALSE(lock()) << "a reload drops the lock";
    EXPECT_EQ(audio.oneShotCount(AudioClip{"reloading"}), 1);
    while (world.time().time < started + 0.5 - 1e-6) frames(1);
    // The process is the share of the reload still to go. It falls from 1 to 0 within one second,
    // so half is left after 0.5 s.
    EXPECT_NEAR(launcher->ReloadingProcess, 0.5f, 0.02f);
    while (launcher->Reloading) frames(1);
    EXPECT_GE(world.time().time, started + 1.0 - 1e-4);
    EXPECT_LE(launcher->ReloadingProcess, 0.0f + 1e-4f);
    // The reload ends in the first frame at or past zero, so the value may overshoot by about one
    // frame but no more.
    EXPECT_GT(launcher->ReloadingProcess, -0.02f);
    EXPECT_EQ(launcher->Ammo, 5);
    EXPECT_EQ(audio.oneShotCount(AudioClip{"reloaded"}), 1);
    const float kept = launcher->ReloadingProcess;
    frames(5);
    EXPECT_FLOAT_EQ(launcher->ReloadingProcess, kept) << "it keeps its last value while no reload runs";
    EXPECT_EQ(audio.oneShotCount(AudioClip{"reloading"}), 1);
}

TEST_F(LauncherTest, InfinityAmmoNeverStopsAndReloadsAtMostOncePerReloadTime) {
    launcher->InfinityAmmo = true;
    // Starts empty, so the shots have to come through while a reload is running.
    launcher->Ammo = 0;
    launcher->SoundReloading = AudioClip{"reloading"};
    const std::vector<double> shots = holdTrigger(3.0);
    // At least 0.2 s apart, 3 s have room for 15 shots; 13 leaves some slack for rounding to
    // frames.
    EXPECT_GE(shots.size(), 13u);
    const int reloads = launcher->getComponent<AudioSource>()->oneShotCount(AudioClip{"reloading"});
    // A reload takes 1 s, so reloads start near 0, 1 and 2 s, and perhaps one more right at the
    // end.
    EXPECT_GE(reloads, 3);
    EXPECT_LE(reloads, 4);
}

TEST_F(LauncherTest, TheLastTagWithACandidateWinsTheLockEvenWhenFarther) {
    launcher->Seeker = true;
    // The tags are searched in this order and a later tag with a candidate replaces the earlier
    // choice, so the truck at 50 gives way to a car. Among the cars the nearest wins, 150 before
    // 180.
    launcher->TargetTag = {"tank", "TrafficCar"};
    launcher->TimeToLock = 0.0f;
    tagged("NearTruck", "tank", {0, 0, 50});
    const ObjectRef car = tagged("FarCar", "TrafficCar", {0, 0, 150});
    tagged("FartherCar", "TrafficCar", {0, 0, 180});
    tagged("OutOfRange", "TrafficCar", {0, 0, 250});
    frames(2);
    EXPECT_EQ(lock(), car);
}

TEST_F(LauncherTest, AfterALockIsLostNoNewLockComesBeforeTheCoolDown) {
    launcher->Seeker = true;
    const ObjectRef enemy = tagged("Enemy1", "Enemy", {0, 0, 40});
    seconds(1.0);  // past the first cool-down, counted from the start
    ASSERT_EQ(lock(), enemy);

    // Square to the forward axis but no farther away than before, so it is the angle that loses
    // the lock and not the distance.
    enemy->transform().setPosition({40, 0, 0});  // out of the cone
    frames(1);
    EXPECT_FALSE(lock());
    const float lostAt = lockResetAt();
    EXPECT_NEAR(lostAt, world.time().time, 1e-4);
    enemy->transform().setPosition({0, 0, 40});  // back at once
    // The enemy is back in front all this time, so only the 2 s cool-down holds the lock off. The
    // loop stops about a frame early, and the 0.1 s after it carry the time safely past the end.
    while (world.time().time < lostAt + 2.0 - 0.02) {
        frames(1);
        ASSERT_FALSE(lock()) << "at " << world.time().time - lostAt << " s after the loss";
    }
    seconds(0.1);
    EXPECT_EQ(lock(), enemy);
}

TEST_F(LauncherTest, ATargetOnTheConeEdgeIsTakenAndReleasedInTheSameFrame) {
    launcher->Seeker = true;
    launcher->TimeToLock = 0.0f;
    launcher->AimDirection = 0.0f;
    tagged("Edge", "Enemy", {10, 0, 0});  // exactly square to the forward axis: a dot of 0
    seconds(0.5);
    EXPECT_FALSE(lock());
    // Half a second has passed and the time of loss is still the present one, so the target was
    // taken and dropped again in the latest frame. Without a lock to lose, the value would have
    // stayed old.
    EXPECT_NEAR(lockResetAt(), world.time().time, 1e-4) << "released in the frame's lock-loss step";
}

TEST_F(LauncherTest, ALockSurvivesAtExactlyTheLockDistance) {
    launcher->Seeker = true;
    launcher->TimeToLock = 0.0f;
    const ObjectRef enemy = tagged("Enemy1", "Enemy", {0, 0, 100});
    frames(2);
    ASSERT_EQ(lock(), enemy);
    // The limit itself still counts as in range: at 200 the lock holds, at 200.5 one frame is
    // enough to lose it.
    enemy->transform().setPosition({0, 0, 200});
    frames(1);
    EXPECT_EQ(lock(), enemy);
    enemy->transform().setPosition({0, 0, 200.5f});
    frames(1);
    EXPECT_FALSE(lock());
}

// Adds marker textures of known size to a launcher that locks without a cool-down. The base SetUp
// has to run first, because it creates the launcher.
class MarkerTest : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        launcher->Seeker = true;
        launcher->TimeToLock = 0.0f;
        launcher->TargetLockOnTexture = Sprite{"lockon"};
        launcher->TargetLockedTexture = Sprite{"locked"};
        overlay.setTextureSize("lockon", {64, 64});
        // Odd sizes show the rounding: half of 33 by 21 is cut to 16 and 10 when the marker is
        // centred.
        overlay.setTextureSize("locked", {33, 21});
    }
    void draw() {
        // The overlay keeps collecting draws, so it is emptied first and a test sees those of a
        // single pass.
        overlay.clear();
        world.drawOverlay(overlay);
    }
    RecordingOverlay overlay;
};

TEST_F(MarkerTest, TheLockedTargetGetsBothMarkersAndItsDistanceLabel) {
    // The scene's own lock texture, as drawn while markers are told apart by colour alone.
    PlayerSettings::find(world)->set(setting::kMarkerShapes, 0);
    // The distance is the root of 9 + 4 + 3340.84, about 57.9; the label cuts it to 57 and does
    // not round up to 58.
    const ObjectRef truck = tagged("Truck", "Enemy", {3, 2, 57.8f});
    tagged("Other", "Enemy", {-5, 0, 90});
    frames(2);
    ASSERT_EQ(lock(), truck);
    draw();
    const glm::vec3 p = view->worldToScreen(truck->transform().position());
    // Screen y counts up from the bottom edge and overlay y down from the top, so the height is
    // turned round here.
    const float top = view->pixelSize.y - p.y;
    using Kind = RecordingOverlay::Draw::Kind;
    const auto& d = overlay.draws();
    // The locked target takes three draws, its locked marker, the label and the open marker, and
    // the other candidate takes one.
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].kind, Kind::Texture);
    EXPECT_EQ(d[0].what, "locked");
    expectNear({d[0].topLeft, 0}, {p.x - 16, top - 10, 0});
    expectNear({d[0].size, 0}, {33, 21, 0});
    EXPECT_EQ(d[1].kind, Kind::Label);
    EXPECT_EQ(d[1].what, "Truck 57m.");
    expectNear({d[1].topLeft, 0}, {p.x + 40, top, 0});
    expectNear({d[1].size, 0}, {200, 30, 0});
    EXPECT_EQ(d[2].what, "lockon");
    expectNear({d[2].topLeft, 0}, {p.x - 32, top - 32, 0});
    EXPECT_EQ(d[3].what, "lockon") << "the other object in the cone";
}

// By shape as well as colour (the default): the lock gets a closed diamond of its own, each
// candidate keeps its open ring; the setting off gives the lock the scene's texture back at once.
TEST_F(MarkerTest, ByShapeTheLockHasADiamondAndTheCandidatesRings) {
    const ObjectRef truck = tagged("Truck", "Enemy", {0, 0, 40});
    tagged("Other", "Enemy", {-5, 0, 90});
    frames(2);
    ASSERT_EQ(lock(), truck);
    const auto textures = [&] {
        draw();
        std::vector<std::string> out;
        for (const auto& d : overlay.draws()) {
            // Leaves out the distance label, so the lists below hold marker names alone.
            if (d.kind == RecordingOverlay::Draw::Kind::Texture) out.push_back(d.what);
        }
        return out;
    };
    EXPECT_EQ(textures(), (std::vector<std::string>{"locked_diamond", "lockon", "lockon"}));
    // No frame runs before the next draw, so the setting must be read while drawing.
    PlayerSettings::find(world)->set(setting::kMarkerShapes, 0);
    EXPECT_EQ(textures(), (std::vector<std::string>{"locked", "lockon", "lockon"}));
}

TEST_F(MarkerTest, TheLabelIsDrawnWithoutALockedTextureAndNothingWithoutHudOrCamera) {
    launcher->TargetLockedTexture = {};
    launcher->TargetLockOnTexture = {};
    tagged("Truck", "Enemy", {0, 0, 20});
    frames(2);
    draw();
    // Both textures are empty, so their markers drop out; the label does not depend on them.
    ASSERT_EQ(overlay.draws().size(), 1u);
    EXPECT_EQ(overlay.draws()[0].what, "Truck 20m.");

    launcher->ShowHUD = false;
    draw();
    EXPECT_TRUE(overlay.draws().empty());
    launcher->ShowHUD = true;
    // The lock is still held and the HUD is on again, so the missing camera alone keeps the
    // overlay empty.
    view->setEnabled(false);
    draw();
    EXPECT_TRUE(overlay.draws().empty());
}

TEST_F(MarkerTest, ALockedTargetBehindTheCameraGetsNoMarker) {
    const ObjectRef truck = tagged("Truck", "Enemy", {0, 0, 20});
    frames(2);
    ASSERT_EQ(lock(), truck);
    view->transform().setEulerAngles({0, 180, 0});  // the camera looks away; the launcher does not
    draw();
    EXPECT_TRUE(overlay.draws().empty());
    // The lock is judged from the launcher's own direction, and drawing does not change it.
    EXPECT_EQ(lock(), truck);
}

TEST_F(MarkerTest, AnEmptyMagazineKeepsTheMarkersButNoLockedMarkerUntilTheCoolDownHasPassed) {
    // Replaces the fixture's 0, so that the 0.2 s below end well before the cool-down does.
    launcher->TimeToLock = 1.0f;
    launcher->Ammo = 0;
    tagged("Truck", "Enemy", {0, 0, 20});
    seconds(0.2);
    draw();
    // The truck is still marked as a candidate, but without a lock there is neither a locked
    // marker nor a label.
    ASSERT_EQ(overlay.draws().size(), 1u);
    EXPECT_EQ(overlay.draws()[0].what, "lockon");
}

}  // namespace combattest
