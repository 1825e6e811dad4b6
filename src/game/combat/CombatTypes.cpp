/*
 * Adds the combat component types to the registry it is given, as one step of registerGameTypes.
 * The bases HitPoints, EnemyAim and EnemyHealthCheck are left out because scenes use only the
 * concrete types derived from them.
 */
#include "game/combat/CombatTypes.h"

#include "game/combat/DamageManager.h"
#include "game/combat/EnemyShoot.h"
#include "game/combat/FallFloor.h"
#include "game/combat/HealthBar.h"
#include "game/combat/MissionFail.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/RocketColisionChecker.h"
#include "game/combat/Rocketbombing.h"
#include "game/combat/ShooterHealth.h"
#include "game/combat/WeaponController.h"
#include "game/combat/WeaponController11.h"
#include "game/combat/WeaponLauncher11.h"

namespace ironshift {

void registerCombatTypes(iron::TypeRegistry& registry) {
    registry.add<Rocketbombing>();
    registry.add<RocketColisionChecker>();
    registry.add<WeaponLauncher11>();
    registry.add<WeaponController>();
    registry.add<WeaponController11>();
    registry.add<WeaponController1>();
    // DamageManager1 and EnemyShoot1 need no include here: DamageManager.h and EnemyShoot.h bring
    // them in.
    registry.add<DamageManager>();
    registry.add<DamageManager1>();
    registry.add<PlayerHealth>();
    registry.add<HealthBar>();
    registry.add<MissionFail>();
    registry.add<FallFloor>();
    registry.add<EnemyShoot>();
    registry.add<EnemyShoot1>();
    registry.add<ShooterHealth1>();
    registry.add<ShooterHealth>();
}

}  // namespace ironshift
