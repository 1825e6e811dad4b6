#pragma once
// The player's weapons, one row each: the name scenes call a weapon by, and where its parts are in
// the level scene (the launcher that fires it, the model the robot carries while it is current)
// and the switch button's icon for it. The weapon set's scene entry lists weapons by these names;
// the launchers' cadence, magazine and missiles are content, on the launcher objects.
// Adding a weapon: docs/architecture.md, "How to add a weapon".

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace iron {
class World;
}

namespace ironshift {

struct WeaponRow {
    std::string name;        // what the scene's weapon set lists
    std::string launcher;    // path of its launcher object (a WeaponLauncher11)
    std::string robotModel;  // path of the model the robot shows while it is current
    std::string icon;        // the switch button's sprite while it is current
};

// A table of weapon rows. The game's own is `shipped()`; a world that is given another (a test
// adding a weapon) reads that one instead.
class Weapons {
public:
    explicit Weapons(std::vector<WeaponRow> rows) : rows_(std::move(rows)) {}

    // The game's weapons: Rockets, Missiles, Cannon, Cluster.
    static const Weapons& shipped();
    // The table this world's components read: the one provided to its services, else the game's.
    static const Weapons& of(const iron::World& world);

    std::span<const WeaponRow> rows() const { return rows_; }
    // The row of this name; null for a name that is no weapon.
    const WeaponRow* find(std::string_view name) const;

private:
    std::vector<WeaponRow> rows_;
};

}  // namespace ironshift
