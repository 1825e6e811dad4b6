/*
 * Sets a level up for the player and then does the controller's work of each frame. onStart clears
 * the counters, ModeSelection spawns the scenery, levelselection copies the targets from the
 * level's row, and settext prints the result, so their order matters. From then on onFrame reads
 * the static hit counters and flymode, which other code can change at any time. The describe
 * functions at the end publish fields and operations by name.
 */
#include "game/player/RoboTransformControler_KR38.h"

#include <array>
#include <optional>

#include "game/level/Levels.h"
#include "game/menus/Progress.h"
#include "game/player/FormParts.h"
#include "game/state/GlobalScripts.h"
#include "game/state/LevelIndex.h"
#include "platform/core/World.h"
#include "platform/storage/SettingsStore.h"

namespace ironshift {

using iron::ObjectRef;

// One copy serves the whole program and outlives a level, so onStart clears these again each time
// a level begins.
bool RoboTransformControler_KR38::flymode = false;
int RoboTransformControler_KR38::carshitcount = 0;
int RoboTransformControler_KR38::Monsterhitcount = 0;

namespace {

// The modes the level scene knows: "LevelNum" 0 to 3.
constexpr int kModes = 4;

// Holograms sink this many units per second while their flag is set.
constexpr float kHologramSinkSpeed = 5.0f;
// Tilt of a flying form at full stick, in degrees.
constexpr float kPitchPerAxis = -30.0f;
constexpr float kBankPerAxis = -45.0f;

}  // namespace

// The targets are zeroed before levelselection because that returns early for an unknown level,
// which then shows 0/0. settext has to come after it, since it prints the targets.
void RoboTransformControler_KR38::onStart() {
    totalcarhit = 0;
    carshitcount = 0;
    Monsterhitcount = 0;
    Totalmonsterhit = 0;
    flymode = false;
    current_obj = element(players, 0, "players");
    element(flyuibtns, 1, "flyuibtns")->setActive(false);
    ModeSelection();
    levelselection();
    settext();
    // The call is made by name, so this string must match the one describeLevelSetup registers.
    invoke("offplayervehiclecanvas", 1.0f);
}

void RoboTransformControler_KR38::onFrame() {
    const float dt = time().deltaTime;
    // Down is the controller's own, not the world's: a tilted controller would make the holograms
    // sink at a slant. Multiplying by dt keeps the speed independent of the frame rate, so a frame
    // of 0.02 s moves them 0.1 units.
    const glm::vec3 down = -transform().up();
    if (check) hologram->transform().translate(down * dt * kHologramSinkSpeed, iron::Space::World);
    if (check1) hologram2->transform().translate(down * dt * kHologramSinkSpeed, iron::Space::World);

    // A hit that passes a target is brought back to it here, so no counter text shows more.
    if (carshitcount >= totalcarhit) carshitcount = totalcarhit;
    // A target of 0 pins its counter at 0, so hits on a kind the level doesn't ask for never add
    // up.
    if (Monsterhitcount >= Totalmonsterhit) Monsterhitcount = Totalmonsterhit;

    if (flymode) {
        const glm::vec2 stick = stickAxes(*p_joystick);
        iron::Transform& form = current_obj->transform();
        // The heading is read back and kept, while pitch and bank are replaced outright instead of
        // added up, so a centred stick levels the form at once. A stick at x 0.5, y 1 gives a
        // pitch of -30 and a bank of -22.5 degrees.
        const float heading = form.localEulerAngles().y;
        form.setLocalEulerAngles({kPitchPerAxis * stick.y, heading, kBankPerAxis * stick.x});
    }
}

void RoboTransformControler_KR38::ModeSelection() {
    const int mode = Progress::mode(world().services().get<iron::SettingsStore>());
    if (mode < 0 || mode >= kModes) return;  // no environment, and the scene's own sky stays
    // The mode table: each mode's own environment operation, then its sky.
    using Operation = void (RoboTransformControler_KR38::*)();
    // The stored mode is the index here and in Env and SkyboXx, so a new mode needs kModes, this
    // table and both arrays extended together.
    constexpr std::array<Operation, kModes> environments{&RoboTransformControler_KR38::Env1, &RoboTransformControler_KR38::Env2,
                                                         &RoboTransformControler_KR38::Env3, &RoboTransformControler_KR38::Env4};
    (this->*environments[static_cast<std::size_t>(mode)])();
    // A missing sky entry throws MissingReference, by which time the environment has already been
    // spawned.
    world().setSky(element(SkyboXx, static_cast<std::size_t>(mode), "SkyboXx"));
}

void RoboTransformControler_KR38::Env1() { spawnEnvironment(0); }
void RoboTransformControler_KR38::Env2() { spawnEnvironment(1); }
void RoboTransformControler_KR38::Env3() { spawnEnvironment(2); }
void RoboTransformControler_KR38::Env4() { spawnEnvironment(3); }

void RoboTransformControler_KR38::spawnEnvironment(std::size_t mode) {
    world().spawn(element(Env, mode, "Env"), transform().position(), transform().rotation());
}

void RoboTransformControler_KR38::levelselection() {
    // The index counts from 0; settext adds one for display.
    const LevelRow* level = levelRow(GlobalScripts::CurrLevelIndex);
    if (!level) return;  // an unknown level: targets stay 0, nothing moves, no enemies
    totalcarhit = level->cars;
    Totalmonsterhit = level->monsterTrucks;
    const iron::Transform& spawnPoint = pos1->transform();
    // The robot takes the spawn point's rotation too, so turning pos1 in the scene changes which
    // way the player starts out facing.
    element(players, 0, "players")->transform().setPositionAndRotation(spawnPoint.position(), spawnPoint.rotation());
    enemyGroup(level->enemyGroup)->setActive(true);
}

// Groups are numbered from 1: number 1 gives Enemy1 at index 0, and 5 gives Enemy5 at index 4. The
// number isn't checked, so each level row must name a group from 1 to 5.
iron::ObjectRef& RoboTransformControler_KR38::enemyGroup(int number) {
    const std::array<iron::ObjectRef*, 5> groups{&Enemy1, &Enemy2, &Enemy3, &Enemy4, &Enemy5};
    return *groups[static_cast<std::size_t>(number - 1)];
}

// The texts are a snapshot: with 2 of 5 cars hit the counter reads "2/5" and stays so until it is
// written again, as onFrame caps the numbers without touching the texts.
void RoboTransformControler_KR38::settext() {
    totalstatementtext->text = "Shoot " + decimal(Totalmonsterhit) + " MonsterTrucks";
    leveltext->text = "Level " + decimal(plusOne(GlobalScripts::CurrLevelIndex));
    TotalCarstext->text = decimal(carshitcount) + "/" + decimal(totalcarhit);
    TotalMonstertext->text = decimal(Monsterhitcount) + "/" + decimal(Totalmonsterhit);
}

void RoboTransformControler_KR38::offplayervehiclecanvas() { element(playercanvas, 0, "playercanvas")->setActive(false); }

// Returns a copy of the reference, so a caller that keeps it across a transformation still holds
// the earlier form.
iron::ObjectRef RoboTransformControler_KR38::getcurrent_objplayer() { return current_obj; }

void RoboTransformControler_KR38::resetStatics() {
    flymode = false;
    carshitcount = 0;
    Monsterhitcount = 0;
}

// The registry gets the addresses of the statics themselves, so whoever goes through it works on
// the live values.
void RoboTransformControler_KR38::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic<RoboTransformControler_KR38>("flymode", &flymode);
    registry.addStatic<RoboTransformControler_KR38>("carshitcount", &carshitcount);
    registry.addStatic<RoboTransformControler_KR38>("Monsterhitcount", &Monsterhitcount);
    registry.addStaticReset(&RoboTransformControler_KR38::resetStatics);
}

// What the editor fills in is listed as a field, and the private values that change during play as
// state. A new member has to be added here as well to be reachable by name.
void RoboTransformControler_KR38::describe(iron::TypeBuilder<RoboTransformControler_KR38>& t) {
    using C = RoboTransformControler_KR38;
    t.name("RoboTransformControler_KR38")
        .field("Animrobot", &C::Animrobot)
        .field("robotTransform", &C::robotTransform)
        .field("Mapplayer", &C::Mapplayer)
        .field("UnlockHeliplane_text", &C::UnlockHeliplane_text)
        .field("players", &C::players)
        .field("playercams", &C::playercams)
        .field("playercanvas", &C::playercanvas)
        .field("transformeffects", &C::transformeffects)
        .field("flyuibtns", &C::flyuibtns)
        .field("Env", &C::Env)
        .field("SkyboXx", &C::SkyboXx)
        .field("p_joystick", &C::p_joystick)
        .field("Enemy1", &C::Enemy1)
        .field("Enemy2", &C::Enemy2)
        .field("Enemy3", &C::Enemy3)
        .field("Enemy4", &C::Enemy4)
        .field("Enemy5", &C::Enemy5)
        .field("pos1", &C::pos1)
        .field("hologram", &C::hologram)
        .field("Beam", &C::Beam)
        .field("hologram2", &C::hologram2)
        .field("reset_hol", &C::reset_hol)
        .field("reset_hol1", &C::reset_hol1)
        .field("TotalCarstext", &C::TotalCarstext)
        .field("TotalMonstertext", &C::TotalMonstertext)
        .field("leveltext", &C::leveltext)
        .field("totalstatementtext", &C::totalstatementtext)
        .field("audio", &C::audio)
        .field("transformsound", &C::transformsound)
        .state("check", &C::check)
        .state("check1", &C::check1)
        .state("current_obj", &C::current_obj)
        .state("resetpositon", &C::resetpositon)
        .state("resetrotation", &C::resetrotation)
        .state("totalcarhit", &C::totalcarhit)
        .state("Totalmonsterhit", &C::Totalmonsterhit);
    describeLevelSetup(t);
    describeTransformation(t);
    describeFlying(t);
    describeFiring(t);
}

void RoboTransformControler_KR38::describeLevelSetup(iron::TypeBuilder<RoboTransformControler_KR38>& t) {
    using C = RoboTransformControler_KR38;
    t.method("ModeSelection", &C::ModeSelection)
        .method("Env1", &C::Env1)
        .method("Env2", &C::Env2)
        .method("Env3", &C::Env3)
        .method("Env4", &C::Env4)
        .method("levelselection", &C::levelselection)
        .method("settext", &C::settext)
        .method("offplayervehiclecanvas", &C::offplayervehiclecanvas)
        .method("getcurrent_objplayer", &C::getcurrent_objplayer);
}

}  // namespace ironshift
