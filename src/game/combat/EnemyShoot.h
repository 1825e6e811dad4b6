#pragma once
// An enemy soldier's aim: it turns on the spot, about the vertical axis only, to face either of
// two objects that comes within 60 units (the second wins when both are near). Its death plays
// the fall, removes its weapon at once and the soldier 5 s later; aiming goes on meanwhile.
//
// EnemyShoot aims in the physics step and is what the health components kill; EnemyShoot1 aims
// every frame, writes other log lines and has no death animation.

#include <vector>

#include "platform/core/ComponentKit.h"
#include "platform/render/Animator.h"

namespace ironshift {

// What both aiming types share; not a component type of its own.
class EnemyAim : public iron::Component {
public:
    std::vector<iron::ObjectRef> Target;  // entries 0 and 1 are watched
    iron::Ref<iron::Animator> anim;       // the soldier's animation ("Dead")
    iron::ObjectRef shoot;                // the soldier's weapon

protected:
    // Turns to face `target` if it is within range; true when it was.
    bool faceIfNear(const iron::ObjectRef& target);
    // Removes the weapon now and the soldier later.
    void removeAfterDeath();

    template <class T>
    static void describeAim(iron::TypeBuilder<T>& t);
};

class EnemyShoot : public EnemyAim {
public:
    void Die();
    void onPhysicsStep();
    static void describe(iron::TypeBuilder<EnemyShoot>& t);
};

class EnemyShoot1 : public EnemyAim {
public:
    void Die();
    void onFrame();
    static void describe(iron::TypeBuilder<EnemyShoot1>& t);
};

}  // namespace ironshift
