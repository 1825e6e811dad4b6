#pragma once
// Hit points of whatever can be shot: the player ("Player"), monster trucks ("tank"), traffic
// cars and the rest. Projectiles deliver their damage through ApplyDamage (by name). When a
// vehicle's points run out it is counted and wrecked once by the wreck handler on "controls";
// when the player's run out the failure dialog is asked for, on every further hit too. The
// points return to the tag's starting value whenever the component is enabled.
//
// DamageManager1 holds hit points the same way but never dies.

#include <vector>

#include "platform/core/World.h"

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
    void resetPoints();

    bool checkonetime = false;  // death may still be handled
};

class DamageManager : public HitPoints {
public:
    void onEnable() { resetPoints(); }
    static void describe(iron::TypeBuilder<DamageManager>& t);

protected:
    int startingPoints(const std::string& tag) const override;
    void Dead() override;
};

class DamageManager1 : public HitPoints {
public:
    void onEnable() { resetPoints(); }
    static void describe(iron::TypeBuilder<DamageManager1>& t);

protected:
    int startingPoints(const std::string& tag) const override;
    void Dead() override {}
};

}  // namespace ironshift
