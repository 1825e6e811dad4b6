#pragma once
// An enemy soldier's aim, as EnemyShoot and EnemyShoot1 share it: it turns on the spot, about the
// vertical axis only, to face either of two objects that comes within 60 units. Not a component
// type of its own.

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

}  // namespace ironshift
