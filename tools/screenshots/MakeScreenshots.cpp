// Draws the README's screenshots offscreen (SDL's offscreen driver, Mesa's software GL where
// there is no GPU) and writes them as PNGs into the folder given, docs/screenshots by default:
//
//     build/ci/make_screenshots docs/screenshots [only-files-containing [WIDTHxHEIGHT]]
//
// Each shot loads a scene of the build order the way the game does, plays it headless for a
// while, drives the on-screen buttons a player would press, and draws one frame of world and
// widgets at a small size.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/combat/WeaponController.h"
#include "game/level/GameDialogs_KR38.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "game/player/SmoothFollow.h"
#include "game/state/GlobalScripts.h"
#include "game/world/TrafficDriver.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/packages/BikeController.h"
#include "platform/packages/CarController.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/Renderer.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/GameFrame.h"
#include "platform/ui/UiRenderer.h"

namespace {

using namespace iron;

constexpr float kFrame = 1.0f / 60.0f;
// The README's size; a third argument ("1280x720", "800x480") draws them at another.
glm::ivec2 kSize{640, 360};

// The game on a data folder of its own, `name` under the temporary folder, emptied first.
WorldConfig freshRun(const std::string& name, bool ads) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    WorldConfig config;
    config.assetDir = IRONSHIFT_ASSET_DIR;
    config.dataDir = data;
    config.registerGame = ironshift::registerGameTypes;
    config.ads = ads;
    return config;
}

// Writes what `gl` has drawn to `folder`/`file` and names it; false, said, when it cannot.
bool save(const GlContext& gl, const std::filesystem::path& folder, const std::string& file) {
    if (const Checked<void> written = writePng(gl.readPixels(), (folder / file).string()); !written) {
        std::cerr << file << ": " << written.error() << '\n';
        return false;
    }
    std::cout << (folder / file).string() << '\n';
    return true;
}

// An offscreen context of `size`, or null, said.
std::unique_ptr<GlContext> offscreen(glm::ivec2 size) {
    Checked<std::unique_ptr<GlContext>> opened = GlContext::create({.size = size, .offscreen = true});
    if (!opened) {
        std::cerr << "no offscreen OpenGL: " << opened.error() << '\n';
        return nullptr;
    }
    return std::move(opened).value();
}

// Plays `seconds` of game time (frames are counted, so a stopped clock does not hang it).
void play(WorldBuilder& run, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) run.world().step(kFrame);
}

// Presses the button at `path` as a tap would; false when it is not there.
bool press(WorldBuilder& run, const std::string& path) {
    const ObjectRef o = run.world().findByPath(path);
    if (!o) return false;
    const Ref<Button> b = o->getComponent<Button>();
    return b && b->press();
}

// Calls a method of the level's dialogs component, as the game's own rules do.
void dialogCall(WorldBuilder& run, const std::string& method) {
    const ObjectRef camera = run.world().findWithTag("MainCamera");
    const Ref<ironshift::GameDialogs_KR38> dialogs = camera->getComponent<ironshift::GameDialogs_KR38>();
    MethodArg arg;
    if (method == "Dia_Paused") arg = true;
    if (method == "failBecause") arg = std::string(ironshift::failReason::kLeftTheCity);
    if (dialogs) run.world().callMethod(*dialogs, method, arg);
}

struct Shot {
    std::string file;
    std::string scene;
    int levelIndex = 0;
    int mode = 0;  // "LevelNum": the environment
    std::function<void(WorldBuilder&)> act = [](WorldBuilder& run) { play(run, 1.0); };
    bool ads = false;  // the house ads shown, as the program shows them
};

void form(WorldBuilder& run, const char* button, bool flying) {
    play(run, 1.0);
    press(run, "/Canvas/DialogMission/StartButton");
    play(run, 0.5);
    if (button != nullptr) {
        press(run, std::string("/Canvas/GameControls/") + button);
        play(run, 4.0);
    }
    if (flying) {
        press(run, "/Canvas/GameControls/FlyButton");
        play(run, 3.0);
    }
}

// As `form`, then on the move for a moment, as a player would be: the stick pushed ahead (the
// robot walks, a flying form flies on), a car or bike on the gas and steering right.
void moving(WorldBuilder& run, const char* button, bool flying) {
    form(run, button, flying);
    const Ref<TouchJoystick> stick = TouchJoystick::find(run.world(), "playerjoystick");
    if (stick) stick->setAxes({0.0f, 1.0f});
    Ref<CarController> car;
    Ref<BikeController> bike;
    if (!flying) {
        for (const char* path : {"/car", "/truck"}) {
            if (const ObjectRef o = run.world().findByPath(path); o && o->activeInHierarchy()) car = o->getComponent<CarController>();
        }
        if (const ObjectRef o = run.world().findByPath("/bike"); o && o->activeInHierarchy()) bike = o->getComponent<BikeController>();
    }
    if (car) car->gasPedal(true);
    if (bike) bike->gasPedal(true);
    play(run, 1.2);
    if (car) car->steerRight(true);
    if (bike) bike->steerRight(true);
    play(run, 0.3);
}

// Parks a monster truck across the street ahead of the robot, fires one rocket at it and plays on
// until the truck is blowing apart: the fireball is still bright, its smoke has risen over it and
// the wreck's hood, doors and wheels are in the air. Cars cross the street too quickly for a rocket
// fired blindly along it to meet one. The follow camera sits behind the robot, which hides the
// blast, so the shot is taken from beyond the truck and to its side, looking back at the robot
// that fired.
void explosion(WorldBuilder& run) {
    form(run, nullptr, false);
    const ObjectRef robot = run.world().findWithTag("Player");
    const std::vector<ObjectRef> trucks = run.world().findAllWithTag("tank");
    const auto truck = std::find_if(trucks.begin(), trucks.end(), [](const ObjectRef& t) { return t->activeInHierarchy(); });
    if (!robot || truck == trucks.end()) return;
    if (const Ref<ironshift::TrafficDriver> driver = (*truck)->getComponent<ironshift::TrafficDriver>()) driver->setEnabled(false);
    const Transform& stand = robot->transform();
    const glm::vec3 forward = glm::normalize(glm::vec3(stand.forward().x, 0.0f, stand.forward().z));
    const glm::vec3 side(-forward.z, 0.0f, forward.x);
    const glm::vec3 ahead = stand.position() + forward * 14.0f;
    (*truck)->transform().setPosition(ahead);
    (*truck)->transform().lookAt(ahead + glm::vec3(forward.z, 0.0f, -forward.x));
    run.world().step(kFrame);

    const int before = ironshift::RoboTransformControler_KR38::Monsterhitcount;
    press(run, "/Canvas/GameControls/FireButton");
    for (int f = 0; f < 90 && ironshift::RoboTransformControler_KR38::Monsterhitcount == before; ++f) run.world().step(kFrame);
    for (int f = 0; f < 38; ++f) run.world().step(kFrame);

    const ObjectRef camera = run.world().findWithTag("MainCamera");
    if (const Ref<ironshift::SmoothFollow> follow = camera->getComponent<ironshift::SmoothFollow>()) follow->setEnabled(false);
    camera->transform().setPosition(ahead + forward * 9.0f + side * 6.0f + glm::vec3(0.0f, 4.0f, 0.0f));
    camera->transform().lookAt(ahead - forward * 3.0f + glm::vec3(0.0f, 1.5f, 0.0f));
}

std::vector<Shot> shots() {
    std::vector<Shot> out;
    for (const char* scene : {"Launch", "MainMenu3", "ModeSelection", "LevelSelection", "MissionOneLevels", "MissionTwoLevels"}) {
        out.push_back({std::string("menu-") + scene + ".png", scene});
    }
    const struct {
        const char* name;
        const char* button;
    } forms[] = {{"robot", nullptr},
                 {"car", "CarButton"},
                 {"bike", "BikeButton"},
                 {"helicopter", "HelicopterButton"},
                 {"plane", "PlaneButton"}};
    for (const auto& f : forms) {
        for (const bool flying : {false, true}) {
            out.push_back({std::string("form-") + f.name + (flying ? "-flying" : "-ground") + ".png", "The City 1", 5, 0,
                           [f, flying](WorldBuilder& run) { moving(run, f.button, flying); }});
        }
    }
    // Halfway through turning from the robot into the car.
    out.push_back({"form-transforming.png", "The City 1", 5, 0, [](WorldBuilder& run) {
                       form(run, nullptr, false);
                       press(run, "/Canvas/GameControls/CarButton");
                       play(run, 1.6);
                   }});
    // Dusk's sun stands low in the north, and the robot starts out facing it. Turned round, with the
    // sun behind it and off to one side, and flown up over the blocks, it looks along the long
    // shadows the towers throw across the blocks and onto the walls the sun lights.
    const auto duskView = [](WorldBuilder& run) {
        form(run, nullptr, false);
        run.world().findWithTag("Player")->transform().setEulerAngles({0.0f, 200.0f, 0.0f});
        play(run, 0.5);
        press(run, "/Canvas/GameControls/FlyButton");
        play(run, 3.0);
    };
    const char* const environments[] = {"day", "dusk", "night", "snow"};
    for (int mode = 0; mode < 4; ++mode) {
        out.push_back({std::string("environment-") + environments[mode] + ".png", "The City 1", 0, mode,
                       [](WorldBuilder& run) { form(run, nullptr, false); }});
        if (mode == 1) out.back().act = duskView;
    }
    // The robot in the street between the blocks east of the ring road, facing north: the block
    // behind it stands where the follow camera would be, so the camera is pulled in to its wall.
    const auto streetView = [](WorldBuilder& run) {
        form(run, nullptr, false);
        const ObjectRef robot = run.world().findWithTag("Player");
        robot->transform().setPosition({120.0f, robot->transform().position().y, 0.0f});
        robot->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
        play(run, 2.0);
    };
    out.push_back({"camera-street.png", "The City 1", 0, 0, streetView});
    // Down the middle of a street east of the ring road, by day and at night, and the skyline by
    // day from over the blocks.
    const auto downTheStreet = [](WorldBuilder& run) {
        form(run, nullptr, false);
        const ObjectRef robot = run.world().findWithTag("Player");
        robot->transform().setPosition({136.0f, robot->transform().position().y, -20.0f});
        robot->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
        play(run, 2.0);
    };
    out.push_back({"street-day.png", "The City 1", 0, 0, downTheStreet});
    out.push_back({"street-night.png", "The City 1", 0, 2, downTheStreet});
    out.push_back({"skyline-day.png", "The City 1", 0, 0, duskView});
    // Past the first second, when the level has put away the car's pedals it starts with.
    out.push_back({"dialog-mission.png", "The City 1", 0, 0, [](WorldBuilder& run) { play(run, 1.5); }});
    // The level's other dialogs, each asked for by the method that opens it in play.
    const struct {
        const char* file;
        const char* method;
    } dialogs[] = {{"dialog-success.png", "Dia_Success"},
                   {"dialog-failed.png", "failBecause"},
                   {"dialog-timesup.png", "Dia_TimesUp"},
                   {"dialog-gameover.png", "Dia_GameOver"},
                   {"dialog-paused.png", "Dia_Paused"}};
    for (const auto& d : dialogs) {
        out.push_back({d.file, "The City 1", 0, 0, [d](WorldBuilder& run) {
                           form(run, nullptr, false);
                           dialogCall(run, d.method);
                           play(run, 0.5);
                       }});
    }
    // The seeker picked from the weapon set, with cars and trucks ahead: its lock-on markers.
    out.push_back({"combat-lock-on.png", "The City 1", 0, 0, [](WorldBuilder& run) {
                       form(run, nullptr, false);
                       press(run, "/Canvas/GameControls/WeaponButton");
                       play(run, 0.5);
                       // The trigger held: the launcher rides on the nozzle and looks for locks.
                       const ObjectRef controls = run.world().findWithTag("controls");
                       const Ref<ironshift::WeaponController> weapons = controls->getComponent<ironshift::WeaponController>();
                       if (weapons) run.world().callMethod(*weapons, "onfireweapon", MethodArg(true));
                       play(run, 1.6);
                   }});
    // A rocket from the fire button wrecking a monster truck on the street ahead.
    out.push_back({"combat-explosion.png", "The City 1", 0, 0, [](WorldBuilder& run) { explosion(run); }});
    // The house ads: the mode selection opens with an interstitial over it, the exit question
    // carries a native ad, the main menu an icon ad and the launch screen a big banner.
    out.push_back({"ads-interstitial.png", "ModeSelection", 0, 0, [](WorldBuilder& run) { play(run, 1.0); }, true});
    out.push_back({"ads-native.png", "MainMenu3", 0, 0, [](WorldBuilder& run) {
                       play(run, 1.0);
                       press(run, "/Canvas/exitbt");
                       play(run, 0.5);
                   }, true});
    out.push_back({"ads-menu.png", "MainMenu3", 0, 0, [](WorldBuilder& run) { play(run, 1.0); }, true});
    out.push_back({"ads-launch.png", "Launch", 0, 0, [](WorldBuilder& run) { play(run, 0.5); }, true});
    return out;
}

bool take(const Shot& shot, const std::filesystem::path& folder) {
    WorldBuilder run(freshRun("ironshift-screenshots", shot.ads));
    run.settings()->setInt("LevelNum", shot.mode);
    ironshift::GlobalScripts::CurrLevelIndex = shot.levelIndex;
    if (!run.loadScene(shot.scene)) {
        std::cerr << shot.file << ": the scene " << shot.scene << " does not load\n";
        return false;
    }
    run.world().input().setScreenSize(glm::vec2(kSize));
    shot.act(run);

    const std::unique_ptr<GlContext> gl = offscreen(kSize);
    if (!gl) return false;
    Renderer renderer;
    UiRenderer ui(run.world().log(), {.spriteFolder = std::filesystem::path(IRONSHIFT_ASSET_DIR) / "sprites"});
    drawGameFrame(run.world(), renderer, ui, gl->drawableSize());
    drawGameFrame(run.world(), renderer, ui, gl->drawableSize());  // the minimap's view from the first
    for (const std::string& line : run.world().log().errors()) std::cerr << shot.file << ": " << line << '\n';
    return save(*gl, folder, shot.file);
}

// The game's own pictures for its screens (the mode tiles, the house ads' cards), drawn from the
// city by the renderer without widgets and written as sprites:
//
//     build/ci/make_screenshots --pictures assets/sprites
struct Picture {
    std::string file;
    int mode = 0;
    glm::ivec2 size{260, 240};
    glm::vec3 eye{0.0f}, lookAt{0.0f};
    int levelIndex = 0;
    const char* form = nullptr;  // a form button pressed first, to show that form
    const char* near = nullptr;  // eye and lookAt are then offsets from this object
};

std::vector<Picture> pictures() {
    // Over the plaza's south-west corner, towards the park, the fountain and the towers beyond.
    const glm::vec3 eye{-38.0f, 16.0f, -70.0f}, at{8.0f, 6.0f, 30.0f};
    return {
        {"mode_day.png", 0, {260, 240}, eye, at},
        {"mode_dusk.png", 1, {260, 240}, eye, at},
        {"mode_night.png", 2, {260, 240}, eye, at},
        {"mode_snow.png", 3, {260, 240}, eye, at},
        // The house ads' cards: the city at dusk with a helicopter for Mission Two, the city at
        // night for the other modes.
        {"ad_mission_two.png", 1, {480, 270}, {-9.0f, 2.5f, 12.0f}, {0.0f, 0.5f, 0.0f}, 5, "HelicopterButton", "/helicopter"},
        {"ad_modes.png", 2, {480, 270}, {30.0f, 20.0f, -110.0f}, {0.0f, 6.0f, 20.0f}},
        // The mission cards: Mission One is the robot's fight in the streets by day, the trucks
        // ahead in the plaza; Mission Two the helicopter over the city at dusk.
        {"mission_one.png", 0, {424, 216}, {4.5f, 4.0f, -9.0f}, {-1.0f, 2.5f, 12.0f}, 0, nullptr, "/robot"},
        {"mission_two.png", 1, {424, 216}, {-8.0f, 1.5f, 10.0f}, {0.0f, 1.0f, 0.0f}, 5, "HelicopterButton", "/helicopter"},
    };
}

bool draw(const Picture& pic, const std::filesystem::path& folder) {
    WorldBuilder run(freshRun("ironshift-pictures", false));
    run.settings()->setInt("LevelNum", pic.mode);
    ironshift::GlobalScripts::CurrLevelIndex = pic.levelIndex;
    if (!run.loadScene("The City 1")) return false;
    run.world().input().setScreenSize(glm::vec2(pic.size));
    form(run, pic.form, pic.form != nullptr);
    const ObjectRef camera = run.world().findWithTag("MainCamera");
    if (const Ref<ironshift::SmoothFollow> follow = camera->getComponent<ironshift::SmoothFollow>()) follow->setEnabled(false);
    glm::vec3 origin(0.0f);
    if (pic.near != nullptr) {
        if (const ObjectRef o = run.world().findByPath(pic.near)) origin = o->transform().position();
    }
    camera->transform().setPosition(origin + pic.eye);
    camera->transform().lookAt(origin + pic.lookAt);
    run.world().step(kFrame);  // the snow and the sun take their places round the camera

    const std::unique_ptr<GlContext> gl = offscreen(pic.size);
    if (!gl) return false;
    Renderer renderer;
    renderer.render(run.world(), {0, 0, pic.size.x, pic.size.y});
    return save(*gl, folder, pic.file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--pictures") {
        const std::filesystem::path folder = argc > 2 ? argv[2] : "assets/sprites";
        bool ok = true;
        for (const Picture& p : pictures()) ok = draw(p, folder) && ok;
        return ok ? 0 : 1;
    }
    const std::filesystem::path folder = argc > 1 ? argv[1] : "docs/screenshots";
    const std::string only = argc > 2 ? argv[2] : "";
    if (argc > 3) {
        int w = 0, h = 0;
        if (std::sscanf(argv[3], "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 4096 || h > 4096) {
            std::cerr << "size: WIDTHxHEIGHT, 64 to 4096 each (got " << argv[3] << ")\n";
            return 2;
        }
        kSize = {w, h};
    }
    std::filesystem::create_directories(folder);
    bool ok = true;
    for (const Shot& shot : shots()) {
        if (!only.empty() && shot.file.find(only) == std::string::npos) continue;
        ok = take(shot, folder) && ok;
    }
    return ok ? 0 : 1;
}
