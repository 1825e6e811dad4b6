#pragma once
// A launcher that fires projectiles spawned from a template: an ammunition count with automatic
// reload, a random spread, an optional muzzle flash and ejected shell, a shot sound, and, as a
// seeker, a lock-on target among the objects that carry its target tags, handed to every
// projectile it fires and marked over the 3D view with a distance label.
//
// Cadence: a shot at time t sets the next possible shot after t + 2 x FireRate (the shot time
// and the rate are both added before the next comparison).
//
// Acquisition and the markers look the tagged objects up every frame through the world's tag
// index, so their cost grows with the number of tagged objects, not with the scene.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Overlay.h"
#include "platform/core/ComponentKit.h"

namespace ironshift {

class WeaponLauncher11 : public iron::Component {
public:
    // --- What projectiles share with their launcher ---------------------------------------------
    iron::ObjectRef Owner;                        // the shooter; the launcher's root when unset
    iron::ObjectRef Target;                       // not read: projectiles get the lock
    std::vector<std::string> TargetTag{"Enemy"};  // lockable tags; a later tag wins the lock
    bool PhysicsProjectile = false;               // projectiles are pushed by a force
    glm::vec3 TorqueSpeedAxis{0.0f};              // spin given to TorqueObject per shot, deg/s
    iron::ObjectRef TorqueObject;                 // the part that spins after a shot

    // --- The launcher's own -----------------------------------------------------------------------
    std::vector<iron::ObjectRef> MissileOuter;  // launch points, used in turn; empty: the launcher
    iron::TemplateRef Missile;                  // the projectile
    float FireRate = 0.1f;                      // s; see the cadence above
    float Spread = 1.0f;                        // each axis gets [-Spread, Spread] / 100
    float ForceShoot = 8000.0f;                 // N on a physics projectile
    int NumBullet = 1;                          // projectiles per shot
    int Ammo = 10;                              // shots left in the magazine
    int AmmoMax = 10;                           // magazine after a reload
    bool InfinityAmmo = false;                  // never runs out
    float ReloadTime = 1.0f;                    // s
    bool ShowHUD = true;                        // draw the lock-on markers
    iron::Sprite TargetLockOnTexture;           // over every lockable object in the aim cone
    iron::Sprite TargetLockedTexture;           // over the locked target
    float DistanceLock = 200.0f;                // lock range, m
    float TimeToLock = 2.0f;                    // s after a lock reset before the next lock
    float AimDirection = 0.8f;                  // the aim cone, as a cosine
    bool Seeker = false;                        // acquire targets and draw markers
    iron::TemplateRef Shell;                    // the ejected shell case
    float ShellLifeTime = 4.0f;                 // s
    std::vector<iron::ObjectRef> ShellOuter;    // ejection points, indexed like MissileOuter
    int ShellOutForce = 300;                    // N pushing the shell out
    iron::TemplateRef Muzzle;                   // the muzzle flash
    float MuzzleLifeTime = 2.0f;                // s
    std::vector<iron::AudioClip> SoundGun;      // shot sounds; one at random per shot
    iron::AudioClip SoundReloading;             // when a reload starts
    iron::AudioClip SoundReloaded;              // when a reload ends

    bool Reloading = false;         // a reload is in progress
    float ReloadingProcess = 0.0f;  // remaining fraction of the reload, 1 down to 0

    // Fires one shot if the magazine and the cadence allow it.
    void Shoot();
    // The current lock (null when there is none).
    iron::ObjectRef lockedTarget() const { return target; }

    void onStart();
    void onFrame();
    void onOverlay(iron::Overlay& overlay);

    static void describe(iron::TypeBuilder<WeaponLauncher11>& t);

private:
    // The lock reset: the cool-down starts now and the lock is dropped.
    void Unlock();
    // One marker over `aimtarget`, with the distance label when it is the lock.
    void DrawTargetLockon(iron::ObjectRef aimtarget, bool locked, iron::Overlay& overlay);

    void spin(float dt);
    void acquire(float now);
    void keepLock();
    void reload(float now);
    // The cosine between the launcher's forward axis and the way to `p`, and the distance to it.
    float aimOf(glm::vec3 p) const;
    float distanceTo(glm::vec3 p) const;
    // The launcher's sound, if the clip and the source exist.
    void playOnce(const iron::AudioClip& clip);
    void tellController();

    float timetolockcount = 0.0f;
    float nextFireTime = 0.0f;
    iron::ObjectRef target;
    glm::vec3 torqueTemp{0.0f};
    float reloadTimeTemp = 0.0f;
    iron::Ref<iron::AudioSource> audio;
    int currentOuter = 0;
};

}  // namespace ironshift
