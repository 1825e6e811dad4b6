/*
 * Fires on request and keeps the state a shot depends on up to date between requests. Each frame
 * lets the spin fade, looks for a target if the launcher is a Seeker, tests the lock and then runs
 * the reload. Shoot and the reload meet in Ammo: Shoot counts it down, and the next frame finds it
 * at zero, waits and refills it. The lock travels from acquire through target to the projectiles'
 * movers and to the overlay, and Unlock is the method that clears it.
 */
#include "game/combat/WeaponLauncher11.h"

#include <algorithm>
#include <cmath>

#include "game/combat/CombatLookups.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "platform/core/World.h"
#include "platform/packages/ProjectileDamage.h"
#include "platform/packages/ProjectileMover.h"
#include "platform/physics/RigidBody.h"
#include "platform/settings/PlayerSettings.h"

namespace ironshift {

namespace {

// No object is this far: the nearest distance of a search starts here.
constexpr float kFarther = 2147483648.0f;
// A marker is drawn only within 60 degrees of the camera's view direction.
constexpr float kMarkerCone = 0.5f;
// The lock's marker while the player has markers told apart by shape.
constexpr std::string_view kLockedShapeSprite = "locked_diamond";
// The distance label sits this far right of the target's point, in this box.
constexpr glm::vec2 kLabelOffset{40.0f, 0.0f};
constexpr glm::vec2 kLabelSize{200.0f, 30.0f};

}  // namespace

void WeaponLauncher11::onStart() {
    if (!Owner) Owner = transform().root();
    if (!audio) {
        audio = getComponent<iron::AudioSource>();
        if (!audio) audio = object().addComponent<iron::AudioSource>();
    }
}

void WeaponLauncher11::onFrame() {
    const float now = static_cast<float>(time().time);
    spin(time().deltaTime);
    if (Seeker) acquire(now);
    keepLock();
    reload(now);
}

void WeaponLauncher11::spin(float dt) {
    if (!TorqueObject) return;
    TorqueObject->transform().rotate(torqueTemp * dt, iron::Space::Self);
    // The spin fades towards zero: at dt = 0.02 s, 100 deg/s becomes 98. Without the cap at 1, a
    // frame of 1.5 s would turn it into -50 and reverse the part.
    torqueTemp = glm::mix(torqueTemp, glm::vec3(0.0f), std::min(dt, 1.0f));
}

float WeaponLauncher11::aimOf(glm::vec3 p) const {
    // 1 is straight ahead and 0 is square to the side; the default AimDirection of 0.8 admits
    // about 37 degrees either way.
    return glm::dot(directionTo(transform().position(), p), transform().forward());
}

float WeaponLauncher11::distanceTo(glm::vec3 p) const { return glm::distance(p, transform().position()); }

void WeaponLauncher11::acquire(float now) {
    // After an Unlock at 10 s, the default TimeToLock of 2 s allows no lock until after 12 s. Once
    // the wait is over the search runs on even with a lock held, so a nearer object can take it
    // over.
    const bool cooledDown = now > timetolockcount + TimeToLock;
    for (const std::string& tag : TargetTag) {
        const std::vector<iron::ObjectRef> found = world().findAllWithTag(tag);
        if (found.empty()) continue;
        // Starting anew for each tag is what lets a later tag win: an object of the second tag at
        // 150 m replaces one of the first at 20 m.
        float nearest = kFarther;
        for (const iron::ObjectRef& candidate : found) {
            const iron::SceneObject* o = candidate.get();
            if (o == nullptr) continue;
            const glm::vec3 p = o->transform().position();
            const float distance = distanceTo(p);
            if (aimOf(p) >= AimDirection && nearest > distance && DistanceLock > distance && cooledDown) {
                target = candidate;
                nearest = distance;
            }
        }
    }
}

void WeaponLauncher11::keepLock() {
    const iron::SceneObject* locked = target.get();
    // Leaving here without a lock matters: calling Unlock in each such frame would keep restarting
    // the cool-down, and it would not run out.
    if (locked == nullptr) return;
    const glm::vec3 p = locked->transform().position();
    if (distanceTo(p) > DistanceLock || !(aimOf(p) > AimDirection)) Unlock();
}

void WeaponLauncher11::reload(float now) {
    if (Reloading) {
        // For a reload started at 10 s with ReloadTime 2 s, this gives 0.75 at 10.5 s. It is
        // worked out before the end test, so the last value can fall slightly below 0.
        ReloadingProcess = (reloadTimeTemp + ReloadTime - now) / ReloadTime;
        if (now >= reloadTimeTemp + ReloadTime) {
            Reloading = false;
            playOnce(SoundReloaded);
            Ammo = AmmoMax;
        }
    } else if (Ammo <= 0) {
        // The lock goes with the magazine. With the defaults, a reload begun at 10 s ends at about
        // 11 s, but a new lock has to wait until after 12 s, so the first shots can leave without
        // a target.
        Unlock();
        Reloading = true;
        reloadTimeTemp = now;
        playOnce(SoundReloading);
    }
}

void WeaponLauncher11::Unlock() {
    timetolockcount = static_cast<float>(time().time);
    target = {};
}

void WeaponLauncher11::playOnce(const iron::AudioClip& clip) {
    if (clip && audio) audio->playOneShot(clip);
}

// Runs once for the flash and once for each projectile: a flash and NumBullet 3 make four calls a
// shot.
void WeaponLauncher11::tellController() { playerController(world()).onfirewithweaponsystem(); }

void WeaponLauncher11::Shoot() {
    if (InfinityAmmo) {
        // Refilled on each request, so neither the count nor a running reload holds back a shot;
        // the cadence still does.
        Ammo = 1;
    } else if (Ammo < 1) {
        return;
    }
    const float now = static_cast<float>(time().time);
    if (!(now > nextFireTime + FireRate)) return;
    // With FireRate 0.1 s, a shot at 5.0 s stores 5.0 here and 5.1 at the end, and the test above
    // then needs a time after 5.2.
    nextFireTime = now;
    torqueTemp = TorqueSpeedAxis;
    Ammo = static_cast<int>(static_cast<unsigned>(Ammo) - 1u);

    // The launch pose: the next launch point in turn, or the launcher itself.
    glm::vec3 position = transform().position();
    glm::quat rotation = transform().rotation();
    if (!MissileOuter.empty()) {
        const iron::Transform& outer = entry(MissileOuter, static_cast<std::size_t>(currentOuter), "MissileOuter")->transform();
        position = outer.position();
        rotation = outer.rotation();
        // Three launch points are used in the order 0, 1, 2, 0. Wrapping at once keeps the stored
        // index inside the list.
        currentOuter += 1;
        if (currentOuter >= static_cast<int>(MissileOuter.size())) currentOuter = 0;
    }
    const std::size_t outerIndex = static_cast<std::size_t>(currentOuter);

    if (Muzzle) {
        log("firebuttonin");
        tellController();
        const iron::ObjectRef flash = world().spawn(Muzzle, position, rotation);
        flash->transform().setParent(objectRef(), true);
        world().destroy(flash, MuzzleLifeTime);
        if (!MissileOuter.empty()) flash->transform().setParent(entry(MissileOuter, outerIndex, "MissileOuter"), true);
    }

    iron::Random& random = world().random();
    for (int i = 0; i < NumBullet; ++i) {
        if (!Missile) continue;
        const float x = random.range(-Spread, Spread);
        const float y = random.range(-Spread, Spread);
        const float z = random.range(-Spread, Spread);
        // With Spread 1 each axis moves by at most 0.01, which turns the shot by about one degree
        // at the most. The sum is not normalised, so the force below varies slightly with it.
        const glm::vec3 direction = transform().forward() + glm::vec3(x, y, z) / 100.0f;
        log("firebuttonin2");
        tellController();
        const iron::ObjectRef shot = world().spawn(Missile, position, rotation);
        if (iron::Ref<iron::ProjectileDamage> damage = shot->getComponent<iron::ProjectileDamage>()) damage->Owner = Owner;
        if (iron::Ref<iron::ProjectileMover> mover = shot->getComponent<iron::ProjectileMover>()) {
            mover->Owner = Owner;
            mover->Target = target;
        }
        // Replaces the spawn rotation, so a launch point gives the place of the shot but not its
        // direction, which comes from the launcher's own forward axis.
        shot->transform().setRotation(iron::lookRotation(direction));
        if (PhysicsProjectile) {
            if (iron::Ref<iron::RigidBody> body = shot->getComponent<iron::RigidBody>()) {
                // The projectile starts with the velocity of the shooter's body, if there is one,
                // so that the push comes on top of the shooter's motion.
                if (const iron::SceneObject* owner = Owner.get()) {
                    if (iron::Ref<iron::RigidBody> carrier = owner->getComponent<iron::RigidBody>())
                        body->setVelocity(carrier->velocity());
                }
                body->addForce(direction * ForceShoot, iron::ForceMode::Force);
            }
        }
    }

    if (Shell) {
        // Without launch points currentOuter is not stepped, so the same ejection point serves
        // each time. With them, ShellOuter needs at least as many entries as MissileOuter, unless
        // it is empty.
        const iron::Transform& ejection =
            ShellOuter.empty() ? transform() : entry(ShellOuter, outerIndex, "ShellOuter")->transform();
        const iron::ObjectRef shell = world().spawn(Shell, ejection.position(), random.rotationUniform());
        world().destroy(shell, ShellLifeTime);
        if (iron::Ref<iron::RigidBody> body = shell->getComponent<iron::RigidBody>()) {
            body->addForce(ejection.forward() * static_cast<float>(ShellOutForce), iron::ForceMode::Force);
        }
    }

    if (!SoundGun.empty() && audio) {
        audio->playOneShot(SoundGun[static_cast<std::size_t>(random.range(0, static_cast<int>(SoundGun.size())))]);
    }
    nextFireTime += FireRate;
}

void WeaponLauncher11::onOverlay(iron::Overlay& overlay) {
    if (!Seeker) return;
    // The lock is not left out of the loop below, so while it passes that test it gets the
    // candidate's marker as well.
    if (target) DrawTargetLockon(target, true, overlay);
    for (const std::string& tag : TargetTag) {
        for (const iron::ObjectRef& candidate : world().findAllWithTag(tag)) {
            const iron::SceneObject* o = candidate.get();
            if (o == nullptr) continue;
            const glm::vec3 p = o->transform().position();
            if (aimOf(p) >= AimDirection && distanceTo(p) < DistanceLock) DrawTargetLockon(candidate, false, overlay);
        }
    }
}

void WeaponLauncher11::DrawTargetLockon(iron::ObjectRef aimtarget, bool locked, iron::Overlay& overlay) {
    const iron::Camera* camera = currentCamera(world());
    if (!ShowHUD || camera == nullptr) return;
    const iron::SceneObject& aimed = *aimtarget;
    const glm::vec3 p = aimed.transform().position();
    const iron::Transform& view = camera->transform();
    // A point behind the camera has a negative cosine and stops here, before it is projected.
    if (!(glm::dot(directionTo(view.position(), p), view.forward()) > kMarkerCone)) return;

    const glm::vec3 screen = camera->worldToScreen(p);
    const float top = camera->pixelSize.y - screen.y;  // the overlay counts from the top
    const auto centred = [&](const iron::Sprite& sprite) {
        const glm::ivec2 size = glm::ivec2(overlay.textureSize(sprite));
        const glm::vec2 corner{screen.x - static_cast<float>(size.x / 2), top - static_cast<float>(size.y / 2)};
        overlay.drawTexture(corner, glm::vec2(size), sprite);
    };
    if (locked) {
        // Told apart by shape as well as colour: a closed diamond over the lock, where every
        // candidate has an open ring.
        const iron::PlayerSettings* settings = iron::PlayerSettings::find(world());
        const bool byShape = settings == nullptr || settings->get(iron::setting::kMarkerShapes) != 0;
        // Both branches need TargetLockedTexture, so a launcher without one draws no marker over
        // its lock but still writes the label.
        if (byShape && TargetLockedTexture) {
            centred(iron::Sprite{std::string(kLockedShapeSprite)});
        } else if (TargetLockedTexture) {
            centred(TargetLockedTexture);
        }
        // Rounded down, and measured from the launcher, not the camera: 57.9 m reads "57m."
        const int metres = static_cast<int>(std::floor(distanceTo(p)));
        overlay.drawLabel({screen.x + kLabelOffset.x, top + kLabelOffset.y}, kLabelSize,
                          aimed.name() + " " + std::to_string(metres) + "m.");
    } else if (TargetLockOnTexture) {
        centred(TargetLockOnTexture);
    }
}

void WeaponLauncher11::describe(iron::TypeBuilder<WeaponLauncher11>& t) {
    using W = WeaponLauncher11;
    // The names "Target" and "target" differ in case alone; the second holds the lock.
    t.name("WeaponLauncher11")
        .field("Owner", &W::Owner)
        .field("Target", &W::Target)
        .field("TargetTag", &W::TargetTag)
        .field("PhysicsProjectile", &W::PhysicsProjectile)
        .field("TorqueSpeedAxis", &W::TorqueSpeedAxis)
        .field("TorqueObject", &W::TorqueObject)
        .field("MissileOuter", &W::MissileOuter)
        .field("Missile", &W::Missile)
        .field("FireRate", &W::FireRate)
        .field("Spread", &W::Spread)
        .field("ForceShoot", &W::ForceShoot)
        .field("NumBullet", &W::NumBullet)
        .field("Ammo", &W::Ammo)
        .field("AmmoMax", &W::AmmoMax)
        .field("InfinityAmmo", &W::InfinityAmmo)
        .field("ReloadTime", &W::ReloadTime)
        .field("ShowHUD", &W::ShowHUD)
        .field("TargetLockOnTexture", &W::TargetLockOnTexture)
        .field("TargetLockedTexture", &W::TargetLockedTexture)
        .field("DistanceLock", &W::DistanceLock)
        .field("TimeToLock", &W::TimeToLock)
        .field("AimDirection", &W::AimDirection)
        .field("Seeker", &W::Seeker)
        .field("Shell", &W::Shell)
        .field("ShellLifeTime", &W::ShellLifeTime)
        .field("ShellOuter", &W::ShellOuter)
        .field("ShellOutForce", &W::ShellOutForce)
        .field("Muzzle", &W::Muzzle)
        .field("MuzzleLifeTime", &W::MuzzleLifeTime)
        .field("SoundGun", &W::SoundGun)
        .field("SoundReloading", &W::SoundReloading)
        .field("SoundReloaded", &W::SoundReloaded)
        .field("Reloading", &W::Reloading)
        .field("ReloadingProcess", &W::ReloadingProcess)
        .state("timetolockcount", &W::timetolockcount)
        .state("nextFireTime", &W::nextFireTime)
        .state("target", &W::target)
        .state("torqueTemp", &W::torqueTemp)
        .state("reloadTimeTemp", &W::reloadTimeTemp)
        .state("audio", &W::audio)
        .state("currentOuter", &W::currentOuter)
        .method("Shoot", &W::Shoot);
}

}  // namespace ironshift
