/*
 * Holds the built-in weapon table, chooses which table a world reads and finds rows in it by name.
 */
#include "game/combat/Weapons.h"

#include "platform/core/World.h"

namespace ironshift {

const Weapons& Weapons::shipped() {
    // Built on the first call and kept until the program ends, so row pointers into it stay good.
    static const Weapons table{{
        {.name = "Rockets", .launcher = "/Weapons/Rockets", .robotModel = "/robot/WeaponRockets", .icon = "weapon_rockets"},
        {.name = "Missiles", .launcher = "/Weapons/Missiles", .robotModel = "/robot/WeaponMissiles", .icon = "weapon_missiles"},
        {.name = "Cannon", .launcher = "/Weapons/Cannon", .robotModel = "/robot/WeaponCannon", .icon = "weapon_cannon"},
        {.name = "Cluster", .launcher = "/Weapons/Cluster", .robotModel = "/robot/WeaponCluster", .icon = "weapon_cluster"},
    }};
    return table;
}

const Weapons& Weapons::of(const iron::World& world) {
    // A provided table replaces the built-in one whole; rows are not merged.
    if (const Weapons* provided = world.services().find<Weapons>()) return *provided;
    return shipped();
}

// Exact, case-sensitive match; among duplicates the first row wins.
const WeaponRow* Weapons::find(std::string_view name) const {
    for (const WeaponRow& row : rows_) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

}  // namespace ironshift
