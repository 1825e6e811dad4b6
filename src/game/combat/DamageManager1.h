#pragma once
// Hit points that never run out: they start and take hits as DamageManager's do, but nothing
// dies when they are spent.

#include <string>

#include "game/combat/HitPoints.h"

namespace ironshift {

class DamageManager1 : public HitPoints {
public:
    void onEnable() { resetPoints(); }
    static void describe(iron::TypeBuilder<DamageManager1>& t);

protected:
    int startingPoints(const std::string& tag) const override;
    void Dead() override {}
};

}  // namespace ironshift
