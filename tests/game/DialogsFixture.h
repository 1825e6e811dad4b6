/*
 * Tests built on this fixture drive a level scene made in code. The constructor hands the fake
 * scene source a build callback and loads the level once, and later loads unload the old objects
 * and run the callback again. The accessors therefore look the camera up by tag at each call
 * rather than keep a reference that a reload would leave stale. A test runs frames or calls a
 * dialog method, then reads the active flags, the sound requests and the events recorded since it
 * last asked.
 */
#pragma once
// The level's main camera with the dialogs component and every object it refers to, reloadable
// through a stand-in scene source so that Restart and Next start the level afresh.

#include "GameFixture.h"

#include "game/level/GameDialogs_KR38.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace gametest {

using ironshift::GameDialogs_KR38;

// The position of "The City 1" in FakeScenes::names, counted from zero.
inline constexpr int kLevelSceneIndex = 6;

class DialogsTest : public GameTest {
protected:
    DialogsTest() {
        // Loading another index, such as the main menu's 1, leaves the scene empty, so dialogs()
        // and sound() must not be called after it.
        scenes->build = [this](World&, int index) {
            if (index == kLevelSceneIndex) buildLevel();
        };
        world.setSceneSource(scenes);
        // Runs while the base part is being constructed, so a derived fixture that changes the
        // callback has to load again to get its own parts.
        world.loadSceneNow(kLevelSceneIndex);
    }

    void buildLevel() {
        ObjectRef cam = world.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>();
        cam->addComponent<AudioSource>()->clip = AudioClip{"level_music"};
        GameDialogs_KR38& d = *cam->addComponent<GameDialogs_KR38>();
        // Dialogs start hidden, the in-play controls shown.
        d.DirectionPanal = object("DirectionPanal");
        d.DialogMission = object("DialogMission", false);
        d.success = object("success", false);
        d.failed = object("failed", false);
        d.timesup = object("timesup", false);
        d.gameover = object("gameover", false);
        d.paused = object("paused", false);
        d.DiagetHealth = object("DiagetHealth", false);
        d.GetMoreNitros = object("GetMoreNitros", false);
        d.timebg = object("timebg");
        d.GameControls = object("GameControls");
        d.vehiclecanvas = object("vehiclecanvas");
        d.btn_Paused = object("btn_Paused");
        d.zoomSprite = object("zoomSprite");
        d.finalTime = world.createObject("finalTime")->addComponent<Text>();
        d.lvlComplete = AudioClip{"level_complete"};
        d.lvlfail = AudioClip{"level_fail"};
        d.buttonSound = AudioClip{"click"};
    }

    GameDialogs_KR38& dialogs() { return *world.findWithTag("MainCamera")->getComponent<GameDialogs_KR38>(); }
    AudioSource& sound() { return *world.findWithTag("MainCamera")->getComponent<AudioSource>(); }
    int clicks() { return sound().oneShotCount(AudioClip{"click"}); }
    // Reads the object's own flag, not that of its parents, and expects a root object of that
    // name.
    bool shown(const std::string& name) { return world.findByPath("/" + name)->activeSelf(); }
    // The objects' active flags, in the order given.
    std::vector<bool> shownFlags(std::initializer_list<const char*> names) {
        std::vector<bool> out;
        for (const char* n : names) out.push_back(shown(n));
        return out;
    }
    float timeScale() const { return const_cast<World&>(world).time().timeScale; }
    // The events recorded since the last call.
    std::vector<std::string> newEvents() {
        std::vector<std::string> all = events();
        // Relies on events() returning the whole list since the test began: with seen_ at 3 and
        // five events, the last two are returned.
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

    std::shared_ptr<FakeScenes> scenes = std::make_shared<FakeScenes>();

private:
    std::size_t seen_ = 0;
};

}  // namespace gametest
