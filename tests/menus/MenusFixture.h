#pragma once
// A menu screen built in code on a headless world, with a stand-in scene source that records the
// loads asked for, and the house ads whose requests the ad tests read.

#include "game/GameFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/sdk/HouseAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace menutest {

using namespace iron;
using gametest::FakeScenes;
using testsupport::kFrame;
using Names = std::vector<std::string>;

class MenusTest : public gametest::GameTest {
protected:
    MenusTest() {
        world.setSceneSource(scenes);
        scenes->build = [this](World&, int index) {
            if (build) build(index);
        };
    }

    // Loads build index `index`, made by `build`.
    void load(int index) { ASSERT_TRUE(world.loadSceneNow(index)); }
    // The scene changes asked for since the last call, as build indices.
    std::vector<int> newLoads() {
        std::vector<int> fresh(scenes->loads.begin() + static_cast<std::ptrdiff_t>(loadsSeen_), scenes->loads.end());
        loadsSeen_ = scenes->loads.size();
        return fresh;
    }
    // The analytics events since the last call.
    Names newEvents() {
        Names all = events();
        Names fresh(all.begin() + static_cast<std::ptrdiff_t>(eventsSeen_), all.end());
        eventsSeen_ = all.size();
        return fresh;
    }
    // The house-ads requests since the last call.
    Names newRequests() {
        const Names& all = ads->requests();
        Names fresh(all.begin() + static_cast<std::ptrdiff_t>(requestsSeen_), all.end());
        requestsSeen_ = all.size();
        return fresh;
    }
    // An object carrying a component of type T (and an audio source, as the screens need).
    template <class T>
    T& screen(const std::string& name) {
        ObjectRef o = world.createObject(name);
        o->addComponent<AudioSource>();
        return *o->addComponent<T>();
    }
    // A list entry: a button, locked, with its lock overlay as first child.
    ObjectRef entry(const std::string& name) {
        ObjectRef e = object(name);
        e->addComponent<Button>()->interactable = false;
        object("Lock", true, e);
        return e;
    }
    // Which entries are open: button interactable and lock overlay hidden.
    std::vector<bool> openEntries(const std::vector<ObjectRef>& entries) {
        std::vector<bool> out;
        for (const ObjectRef& e : entries) {
            const bool open = e->getComponent<Button>()->interactable;
            EXPECT_EQ(open, !e->transform().children()[0]->activeSelf()) << e->name();
            out.push_back(open);
        }
        return out;
    }
    int clicks(const Component& c) { return c.getComponent<AudioSource>()->oneShotCount(AudioClip{"click"}); }

    std::shared_ptr<FakeScenes> scenes = std::make_shared<FakeScenes>();
    std::function<void(int)> build;

private:
    std::size_t loadsSeen_ = 0, eventsSeen_ = 0, requestsSeen_ = 0;
};

}  // namespace menutest
