#pragma once
// Hit points as DamageManager and DamageManager1 hold them: the points, the hit sound and
// the step that takes damage. Not a component type of its own.

#include <string>
#include <vector>

#include "platform/core/ComponentKit.h"

namespace ironshift {

// What both hit-point types share; not a component type of its own.
class HitPoints : public iron::Component {
public:
    std::vector<iron::AudioClip> HitSound;  // one at random where the object is hit
    iron::TemplateRef Effect;               // kept for the editor; unused
    int HP = 100;                           // hit points

    // Takes `damage` points (ignored once the points are below 0).
    void ApplyDamage(int damage);

    void onStart();

protected:
    // The starting points of an object with this tag.
    virtual int startingPoints(const std::string& tag) const = 0;
    virtual void Dead() = 0;
    // Called after a hit changed the points, before death is handled.
    virtual void pointsChanged() {}
    void resetPoints();

    bool checkonetime = false;  // death may still be handled
};

}  // namespace ironshift
