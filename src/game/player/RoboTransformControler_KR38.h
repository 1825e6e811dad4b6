#pragma once
// The player controller of a level, on the object tagged "controls". It owns the player's five
// forms and knows which one is current. When it starts it sets the level up: the environment and
// sky of the stored mode, the robot at its spawn point, the level's enemy group, the targets and
// the texts. Every frame it sinks the holograms, caps the hit counters at the targets and tilts
// a flying form with the joystick.
//
// The class is split by concern: level set-up and the frame step here; transformation, flying
// and the fire buttons in RoboTransformControler_KR38_Transform.cpp, _Fly.cpp and _Fire.cpp, each
// registering its own operations (describeTransformation, describeFlying, describeFiring).
//
// Forms are told apart by their object names: players[0] "robot", [1] "car" or "truck",
// [2] "bike", [3] "helicopter", [4] "plane". What sets each apart (lift, stick speed, camera,
// controls, fly flags) is its row in the form table, PlayerForms.h.

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentKit.h"
#include "platform/ui/Text.h"

namespace ironshift {

struct PlayerForm;

class RoboTransformControler_KR38 : public iron::Component {
public:
    // The level set-up (resets, mode, level table, texts).
    void onStart();
    // Holograms, counter caps and the tilt of a flying form.
    void onFrame();

    // Spawns the environment and sets the sky of the stored mode ("LevelNum").
    void ModeSelection();
    // Spawn a copy of Env[0] ... Env[3] at the controller's own position and rotation.
    void Env1();
    void Env2();
    void Env3();
    void Env4();
    // Applies the level target table for CurrLevelIndex and places the robot at pos1.
    void levelselection();
    // Writes the objective, level and counter texts.
    void settext();
    // Hides the car controls canvas (one second into the level).
    void offplayervehiclecanvas();
    // The current form.
    iron::ObjectRef getcurrent_objplayer();

    // Restores the program-start values of the shared statics.
    static void resetStatics();
    // Makes "RoboTransformControler_KR38"."flymode", ."carshitcount", ."Monsterhitcount" reachable.
    static void registerStatics(iron::TypeRegistry& registry);
    static void describe(iron::TypeBuilder<RoboTransformControler_KR38>& t);

    // --- Flying and transformation (RoboTransformControler_KR38_Fly.cpp, _Transform.cpp) --------
    // Take-off (true) or landing (false) of the current form; the fly buttons pass these, and
    // every transformation lands first.
    void onflymode(bool flybool);
    // Ends the climb 2 s after take-off (a delayed call by name) and hands the height to the stick.
    void off_playeruptranslate();
    // Stops the current form's forward cruise, leaving it to hover under the stick.
    void off_playertranslate();
    // Clears the forward and climb flags of all five fly controllers.
    void off_alltranslate();
    // Kept for the editor's bindings; they do nothing.
    void curr_P_flysetting();
    void curr_P_nonflysetting();

    // The form buttons' entry: turns the current form into `setobj` ("robot", "car", "truck",
    // "bike", "helicopter", "plane"); helicopter and plane are locked where the level's row says
    // (Levels 1 to 5).
    void start_transformationto_Obj(std::string setobj);
    // Starts a switch from the robot to a vehicle.
    void transform_robotoobj(std::string setobj);
    // Starts a switch from a vehicle to another form (the robot included).
    void transform_objto_obj(std::string setobj);
    // The timed routines that carry the two kinds of switch through their waits.
    iron::TimedRoutine starttransformation(std::string setobj);
    iron::TimedRoutine starttransformation2(std::string setobj);
    // The robot hologram's and the vehicle hologram's timed routines.
    iron::TimedRoutine hologramforRobo();
    iron::TimedRoutine hologramforCar();
    // Plays the transformation sound once (a delayed call by name; plays may overlap).
    void playtransformsound();
    // Hides the notice of a locked helicopter or plane (a delayed call by name).
    void off_heliplanetext();
    // Kept for the editor's bindings; does nothing.
    void start_transformto_Robo();

    // --- Fire buttons and the success check (RoboTransformControler_KR38_Fire.cpp) --------------
    // The rocket fire button: the current form's "rocketnozzle" fires, then the shot is judged.
    void onfire();
    // Called by a weapon launcher for each muzzle flash and projectile it spawns.
    void onfirewithweaponsystem();
    // Refreshes the counter texts and opens the success dialog once both targets are met
    // (a delayed call by name, 6 s after each shot).
    void updatecarhittext();

private:
    // After every shot: the robot's firing animation and the delayed check.
    void afterShot();
    // The level has targets to meet (an index outside the level table leaves none).
    bool hasTargets() const;
    // The two halves of onflymode.
    void takeOff();
    void land();
    // The follow camera and the dialogs on the object tagged "MainCamera".
    iron::SceneObject& mainCamera() const;
    void cameraSwitch(iron::ObjectRef target, float distance, float height) const;
    // The follow camera takes the view the form's row gives it once it has arrived.
    void followArrived(const PlayerForm& form);
    void clearUI() const;
    void showUI() const;
    // players[index] becomes the current form, and the stick moves it from now on.
    void takeForm(std::size_t index);
    // The form the current switch is leaving: where it stands and how it is turned.
    void rememberCurrentForm();
    // The robot's figure shown where the robot stood (while it turns into bike, helicopter, plane).
    void showAnimrobotAtResetPosition();
    // The bike's own camera takes over from the follow camera.
    void handCameraToBike();
    // The transformation effects above the form being left, and hiding them.
    void placeEffects(float lift);
    void hideEffects();

    // The steps of a switch and a flight that depend on how the form is driven; the form's row
    // picks the set (its `drive`), and runStep runs one of them for that form.
    using DriveStep = void (RoboTransformControler_KR38::*)(const PlayerForm&);
    struct DriveSteps {
        DriveStep leaveRobot;         // the robot starts turning into the form
        DriveStep arriveFromRobot;    // the form shows up after the robot's switch
        DriveStep arriveFromVehicle;  // the form shows up after a vehicle's switch
        DriveStep takeOff;            // what the form hands to the stick as it takes off
        DriveStep land;               // and takes back as it lands
    };
    static const DriveSteps& stepsOf(const PlayerForm& form);
    void runStep(DriveStep DriveSteps::*step, const PlayerForm& form);
    void turnOutOfFigure(const PlayerForm& to);
    void turnOutOfRunningRobot(const PlayerForm& to);
    void driveInFromRobot(const PlayerForm& to);
    void driveInFromVehicle(const PlayerForm& to);
    void bikeIn(const PlayerForm& to);
    void stickInFromRobot(const PlayerForm& to);
    void stickInFromVehicle(const PlayerForm& to);
    // What both paths of a switch do as a car or a form on the stick arrives: the car takes its
    // follow view and its wheels; the stick's form rises `lift` above where the last form stood
    // and takes the stick (at `stickSpeed` when given).
    void driveIn(const PlayerForm& to);
    void stickIn(const PlayerForm& to, float lift, std::optional<float> stickSpeed);
    void carTakesOff(const PlayerForm& form);
    void bikeTakesOff(const PlayerForm& form);
    void stickTakesOff(const PlayerForm& form);
    void carLands(const PlayerForm& form);
    void bikeLands(const PlayerForm& form);
    void stickLands(const PlayerForm& form);
    // --- end of flying and transformation --------------------------------------------------------

    // --- Fields, in the order of the data model ---------------------------------------------------
private:
    bool check = false;   // the robot hologram is descending
    bool check1 = false;  // the vehicle hologram is descending

public:
    iron::ObjectRef Animrobot;                      // figure shown while the robot turns into bike, helicopter or plane
    iron::ObjectRef robotTransform;                 // figure shown while the robot turns into the car or truck
    iron::ObjectRef Mapplayer;                      // carries the minimap's map controller
    iron::ObjectRef UnlockHeliplane_text;           // notice shown when a locked helicopter or plane is chosen
    std::vector<iron::ObjectRef> players;           // the forms, as the form table numbers them
    std::vector<iron::ObjectRef> playercams;        // 0 behind the robot, 1 the wide transformation view
    std::vector<iron::ObjectRef> playercanvas;      // 0 car/truck controls, 1 bike controls
    std::vector<iron::ObjectRef> transformeffects;  // transformation effects
    std::vector<iron::ObjectRef> flyuibtns;         // 0 take-off button, 1 landing button
    std::vector<iron::TemplateRef> Env;             // environment of each mode
    std::vector<iron::Material> SkyboXx;            // sky of each mode
    iron::ObjectRef p_joystick;                     // the joystick that steers and tilts

private:
    iron::ObjectRef current_obj;  // the current form; players[0] when the level starts

public:
    static bool flymode;         // the current form is in fly mode
    static int carshitcount;     // traffic cars destroyed in this level
    static int Monsterhitcount;  // monster trucks destroyed in this level

    iron::ObjectRef Enemy1;  // enemy groups, inactive in the scene; the level table activates one
    iron::ObjectRef Enemy2;
    iron::ObjectRef Enemy3;
    iron::ObjectRef Enemy4;
    iron::ObjectRef Enemy5;
    iron::ObjectRef pos1;  // the robot's spawn point

    iron::ObjectRef hologram;  // hologram parts and their rest points
    iron::ObjectRef Beam;
    iron::ObjectRef hologram2;
    iron::ObjectRef reset_hol;
    iron::ObjectRef reset_hol1;

private:
    glm::vec3 resetpositon{0.0f};   // world position of the form being left
    glm::vec3 resetrotation{0.0f};  // world Euler angles of the form being left

public:
    iron::Ref<iron::Text> TotalCarstext;       // "destroyed/target" for cars
    iron::Ref<iron::Text> TotalMonstertext;    // "destroyed/target" for monster trucks
    iron::Ref<iron::Text> leveltext;           // "Level N"
    iron::Ref<iron::Text> totalstatementtext;  // the objective line

private:
    int totalcarhit = 0;      // cars to destroy in this level
    int Totalmonsterhit = 0;  // monster trucks to destroy in this level

public:
    iron::Ref<iron::AudioSource> audio;  // plays the transformation sound
    iron::AudioClip transformsound;

private:
    // Each concern registers its own named operations.
    static void describeLevelSetup(iron::TypeBuilder<RoboTransformControler_KR38>& t);
    static void describeTransformation(iron::TypeBuilder<RoboTransformControler_KR38>& t);
    static void describeFlying(iron::TypeBuilder<RoboTransformControler_KR38>& t);
    static void describeFiring(iron::TypeBuilder<RoboTransformControler_KR38>& t);

    // Entry `index` of an editor array; an entry the editor left out is a missing reference.
    template <class T>
    static T& element(std::vector<T>& array, std::size_t index, const char* field) {
        if (index >= array.size()) {
            throw iron::MissingReference(std::string(field) + "[" + std::to_string(index) + "] is not set");
        }
        return array[index];
    }
    void spawnEnvironment(std::size_t mode);
    iron::ObjectRef& enemyGroup(int number);
};

}  // namespace ironshift
