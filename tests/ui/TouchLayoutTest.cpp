// Every screen and dialog a finger meets, laid out at a phone's 800x480 and 800x360, a desktop's
// 1280x720 and a phone held upright (360x800), at every interface scale the settings allow, and in
// the level at every stick side, hand and stick size: each control a finger can reach is drawn and
// takes touches over at least 48x48 pixels (an ad's small X only takes them), is drawn over no
// other widget's letters, no two touch areas come closer than 8 pixels, the stick's ring meets no
// button, and no ad meets a control, a counter or a dialog's text. It prints a table of what it
// measured (`make touch-table` shows it alone); each fault is named below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "LevelHud.h"
#include "platform/sdk/AdPlacement.h"
#include "platform/sdk/HouseAds.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/WidgetKinds.h"

namespace uitest {
namespace {

constexpr float kGap = 8.0f;  // pixels between two touch areas
const glm::vec2 kSizes[] = {{800.0f, 480.0f}, {1280.0f, 720.0f}, {800.0f, 360.0f}};
// A phone held upright: the page asks the player to turn it, and the level goes on under that
// hint, so the level's own screens are checked there too, and no drawn element of its HUD may lie
// over another.
const glm::vec2 kUpright{360.0f, 800.0f};
const int kScales[] = {100, 125, 150};

UiRect grownBy(const UiRect& r, float d) { return {r.position - glm::vec2(d), r.size + glm::vec2(2.0f * d)}; }

UiRect onScreen(const UiRect& r, glm::vec2 screen) {
    const glm::vec2 lo = glm::max(r.position, glm::vec2(0.0f)), hi = glm::min(r.max(), screen);
    return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

// What a finger sees of a control: its drawing, or for a slider with a row the row it takes
// presses on (the bar itself is a thin line).
UiRect drawnRect(const std::vector<UiElement>& all, const UiElement& e, glm::vec2 screen) {
    if (const Ref<Slider> s = e.object->getComponent<Slider>(); s && s->row) {
        for (const UiElement& r : all) {
            if (r.object != s->row) continue;
            const UiRect bar = onScreen(touchArea(e, screen), screen), row = onScreen(r.rect, screen);
            const glm::vec2 lo = glm::min(bar.position, row.position), hi = glm::max(bar.max(), row.max());
            return {lo, hi - lo};
        }
    }
    return onScreen(e.rect, screen);
}

// Where a label's letters are: a line that fits its rect is one font size tall, at the top, middle
// or bottom of the rect as it is aligned; longer texts fill the rect.
UiRect inkOf(const UiElement& e) {
    const Text& t = *e.object->getComponent<Text>();
    const float line = static_cast<float>(t.fontSize) * e.scale;
    const bool oneLine = t.text.find('\n') == std::string::npos && 0.6f * line * static_cast<float>(t.text.size()) <= e.rect.size.x;
    if (!oneLine || line >= e.rect.size.y) return e.rect;
    const int row = static_cast<int>(t.alignment) / 3;  // upper, middle, lower
    return {{e.rect.position.x, e.rect.position.y + (e.rect.size.y - line) * 0.5f * static_cast<float>(row)}, {e.rect.size.x, line}};
}

std::string rectText(const UiRect& r) { char b[80]; std::snprintf(b, sizeof b, " [%.0f,%.0f %.0fx%.0f]", r.position.x, r.position.y, r.size.x, r.size.y); return b; }
bool drawnSmallByDesign(const SceneObject& o) {
    const Ref<Button> b = o.getComponent<Button>();
    return b && b->drawnSmall;
}

// What one layout shows.
struct Measured {
    int targets = 0;
    float smallest = std::numeric_limits<float>::infinity();
    int overlaps = 0;
    int adClashes = 0;
    float smallestDrawn = std::numeric_limits<float>::infinity();
    int small = 0;
    std::vector<std::string> faults;
};

Measured measure(const World& world, glm::vec2 screen) {
    Measured m;
    const std::vector<UiElement> all = layoutUi(world, screen);
    // Hidden: wholly under a later panel of the game's own (a dialog over the HUD).
    std::vector<bool> hidden(all.size(), false);
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size() && !hidden[i]; ++j) {
            if (!isAdWidget(all[j].object) && hidesWhatIsUnder(all[j]) && !isAncestor(all[i].object, all[j].object) &&
                contains(all[j].rect, all[i].rect)) {
                hidden[i] = true;
            }
        }
    }
    struct Target {
        std::string name;
        UiRect area;
        ObjectRef object;
        UiRect drawn;
    };
    std::vector<Target> targets;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const UiElement& e = all[i];
        if (hidden[i] || !isControl(*e.object)) continue;
        // An ad's own controls count as any other; what an ad covers is counted below.
        bool underAd = false;
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (isAdWidget(all[j].object) && !isAdWidget(e.object) && hidesWhatIsUnder(all[j]) && contains(all[j].rect, e.rect)) underAd = true;
        }
        if (underAd) continue;
        targets.push_back({pathOf(e.object), onScreen(touchArea(e, screen), screen), e.object, drawnRect(all, e, screen)});
    }
    for (const Target& t : targets) {
        const float side = std::min(t.area.size.x, t.area.size.y);
        m.smallest = std::min(m.smallest, side);
        if (side < kMinTouchSize - 0.5f) {
            ++m.small;
            m.faults.push_back(t.name + " takes touches over only " + std::to_string(int(t.area.size.x)) + "x" +
                               std::to_string(int(t.area.size.y)));
        }
        if (drawnSmallByDesign(*t.object)) continue;
        const float drawn = std::min(t.drawn.size.x, t.drawn.size.y);
        m.smallestDrawn = std::min(m.smallestDrawn, drawn);
        if (drawn < kMinTouchSize - 0.5f) {
            ++m.small;
            m.faults.push_back(t.name + " is drawn at only " + std::to_string(int(t.drawn.size.x)) + "x" +
                               std::to_string(int(t.drawn.size.y)));
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            const UiElement& e = all[i];
            if (hidden[i] || !hasText(*e.object) || e.object == t.object || isAncestor(t.object, e.object) ||
                isAncestor(e.object, t.object) || t.object->getComponent<Slider>() || !overlap(t.drawn, inkOf(e)))
                continue;
            m.faults.push_back(t.name + " is drawn over the text of " + pathOf(e.object) + rectText(t.drawn) + rectText(e.rect));
        }
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        for (std::size_t j = i + 1; j < targets.size(); ++j) {
            if (isAncestor(targets[i].object, targets[j].object) || isAncestor(targets[j].object, targets[i].object)) continue;
            if (overlap(grownBy(targets[i].area, kGap * 0.5f), grownBy(targets[j].area, kGap * 0.5f))) {
                ++m.overlaps;
                m.faults.push_back(targets[i].name + " is within 8 px of " + targets[j].name);
            }
        }
    }
    // The stick: its area and the ring drawn in it while it plays.
    if (const Ref<TouchJoystick> stick = TouchJoystick::find(world, "playerjoystick");
        stick && stick->enabled() && world.time().timeScale != 0.0f) {
        const UiRect area{glm::vec2(stick->area.x, stick->area.y) * screen, glm::vec2(stick->area.z, stick->area.w) * screen};
        const float r = stick->pixelRadius(screen);
        const UiRect ring{area.center() - glm::vec2(r), glm::vec2(2.0f * r)};
        for (const Target& t : targets) {
            // A finger on a button presses it, whatever the stick's area: only the ring covers.
            if (overlap(ring, t.area)) {
                ++m.overlaps;
                m.faults.push_back("the stick's ring meets " + t.name);
            }
        }
    }
    m.targets = static_cast<int>(targets.size());
    // Ads: none meets what the player reads or presses, the interstitial's own text included.
    const auto ads = world.services().find<HouseAds>();
    if (ads == nullptr) return m;
    const std::vector<HouseAds::ShownAd> shownAds = ads->showing(world, screen);
    // The interstitial is drawn over every other ad: they lie under it and cover nothing.
    const bool interstitial = std::any_of(shownAds.begin(), shownAds.end(),
                                          [](const HouseAds::ShownAd& a) { return a.kind == HouseAds::AdKind::Interstitial; });
    for (const HouseAds::ShownAd& ad : shownAds) {
        if (interstitial) break;
        // A banner keeps off the icon and card ads of the screen too.
        for (const HouseAds::ShownAd& other : shownAds) {
            if (ad.kind == HouseAds::AdKind::Banner && other.kind != HouseAds::AdKind::Banner && overlap(ad.rect, other.rect)) {
                ++m.adClashes;
                m.faults.push_back("the banner (placement " + std::to_string(ad.placement) + ") meets the ad on " + pathOf(other.on));
            }
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            const UiElement& e = all[i];
            if (hidden[i] || !(isControl(*e.object) || hasText(*e.object) || showsAnAmount(*e.object))) continue;
            if (ad.on && (e.object == ad.on || isAncestor(ad.on, e.object) || isAncestor(e.object, ad.on))) continue;
            // The ad's own card.
            bool own = false;
            for (ObjectRef p = e.object; p; p = p->transform().parent()) {
                if (p->name().rfind("HouseAd", 0) == 0 && p->name() != "HouseAd Interstitial") own = true;
            }
            if (own) continue;
            if (overlap(ad.rect, e.rect)) {
                ++m.adClashes;
                m.faults.push_back("an ad (placement " + std::to_string(ad.placement) + ") meets " + pathOf(e.object));
            }
        }
    }
    return m;
}

void press(World& world, const std::string& path) {
    const ObjectRef o = world.findByPath(path);
    ASSERT_TRUE(o) << path;
    ASSERT_TRUE(o->getComponent<Button>()->press()) << path;
}

class TouchLayoutTest : public LevelHudTest {
protected:
    TouchLayoutTest() : LevelHudTest(0) {}

    // Lays the world out at every size and interface scale, with a row of the table for each.
    void check(const std::string& screenName, bool upright = false) {
        PlayerSettings& settings = *PlayerSettings::find(world);
        std::vector<glm::vec2> sizes(std::begin(kSizes), std::end(kSizes));
        if (upright) sizes.push_back(kUpright);
        for (int scale : kScales) {
            settings.set(setting::kUiScale, scale);
            for (glm::vec2 size : sizes) {
                world.input().setScreenSize(size);
                // The banner's widget follows its slot a frame later, as the slot moves with the
                // new size or scale.
                frames(2);
                Measured m = measure(world, size);
                // Upright, no drawn element of the level's HUD may lie over another either.
                if (size == kUpright && screenName.rfind("level HUD", 0) == 0) {
                    for (const std::string& o : overlaps(shown(size))) m.faults.push_back(o);
                }
                char row[200];
                const float drawn = std::isfinite(m.smallestDrawn) ? m.smallestDrawn : 0.0f;
                std::snprintf(row, sizeof row, "| %-44s | %4.0fx%-4.0f | %3d %%  | %7d | %12.1f | %12.1f | %8d | %10d |", screenName.c_str(),
                              size.x, size.y, scale, m.targets, drawn, m.targets ? m.smallest : 0.0f, m.overlaps, m.adClashes);
                table_.push_back(row);
                for (const std::string& f : m.faults) {
                    faults_.push_back(screenName + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + ", " +
                                      std::to_string(scale) + " %: " + f);
                }
            }
        }
        settings.set(setting::kUiScale, 100);
        world.input().setScreenSize(kDesktop);
        frames(1);
    }
    void load(const char* scene) {
        ASSERT_TRUE(world.loadSceneNow(scene)) << scene;
        frames(3);
    }
    HouseAds& ads() { return *world.services().find<HouseAds>(); }

    std::vector<std::string> table_, faults_;
};

TEST_F(TouchLayoutTest, EveryScreenTakesFingersAndKeepsItsAdsClear) {
    PlayerSettings& settings = *PlayerSettings::find(world);
    // The level first (the fixture loaded it and started the mission).
    check("level HUD", true);
    for (int side : {0, 1}) {
        for (int left : {0, 1}) {
            for (int stickSize : {50, 100, 150}) {
                settings.set(setting::kStickSide, side);
                settings.set(setting::kLeftHanded, left);
                settings.set(setting::kStickSize, stickSize);
                check("level HUD, stick " + std::string(side ? "right" : "left") + (left ? ", left-handed" : "") + ", " +
                          std::to_string(stickSize) + " %",
                      true);
            }
        }
    }
    settings.set(setting::kStickSide, 0);
    settings.set(setting::kLeftHanded, 0);
    settings.set(setting::kStickSize, 100);
    press(world, "/Canvas/GameControls/CarButton");
    seconds(3.2);
    check("level HUD, car", true);
    press(world, "/Canvas/GameControls/FlyButton");
    seconds(2.1);
    check("level HUD, flying", true);
    press(world, "/Canvas/btn_Paused");
    frames(2);
    check("pause", true);
    // A finger on the screen: the pause dialog's help names the touch controls, in its room.
    world.input().queueTouch({1, {1.0f, 1.0f}, Touch::Phase::Began});
    frames(1);
    world.input().queueTouch({1, {1.0f, 1.0f}, Touch::Phase::Ended});
    frames(1);
    EXPECT_NE(world.findByPath("/Canvas/paused/Controls")->getComponent<Text>()->text.find("Touch: drag the stick"),
              std::string::npos);
    check("pause, by touch", true);
    world.input().setTouchDevice(false);
    for (const char* dialog : {"success", "failed", "timesup"}) {
        load("The City 1");
        frames(90);
        world.findByPath(std::string("/Canvas/") + dialog)->setActive(true);
        frames(2);
        if (ads().interstitial()) check(std::string(dialog) + ", interstitial up");
        ads().closeInterstitial();
        frames(1);
        check(dialog);
    }
    load("The City 1");
    frames(90);
    check("level, mission dialog before Start");

    struct Menu {
        const char* name;
        const char* scene;
        std::function<void(World&)> state;
    };
    const Menu menus[] = {
        {"launch", "Launch", {}},
        {"main menu", "MainMenu3", {}},
        {"main menu, exit dialog", "MainMenu3", [](World& w) { press(w, "/Canvas/exitbt"); }},
        {"main menu, privacy", "MainMenu3", [](World& w) { press(w, "/Canvas/privacyButton"); }},
        {"mode selection", "ModeSelection", {}},
        {"level selection", "LevelSelection", {}},
        {"level selection, loading", "LevelSelection", [](World& w) { w.findByPath("/LevelSelection")->sendMessage("OnLoading"); }},
        {"mission one", "MissionOneLevels", {}},
        {"mission one, loading", "MissionOneLevels", [](World& w) { press(w, "/Canvas/Levels/Level1"); }},
        {"mission two", "MissionTwoLevels", {}},
        {"settings, sound", "Settings", {}},
        {"settings, picture", "Settings", [](World& w) { press(w, "/Canvas/SettingsScreen/TabPicture"); }},
        {"settings, controls", "Settings", [](World& w) { press(w, "/Canvas/SettingsScreen/TabControls"); }},
        {"settings, controls on a touch screen", "Settings",
         [](World& w) {
             w.input().setTouchDevice(true);
             press(w, "/Canvas/SettingsScreen/TabControls");
         }},
        {"settings, accessibility", "Settings", [](World& w) { press(w, "/Canvas/SettingsScreen/TabAccessibility"); }},
    };
    store->setInt("Tank1", 3);
    for (const Menu& menu : menus) {
        // Reached from the main menu, as a player comes to each screen.
        load("MainMenu3");
        ads().closeInterstitial();
        load(menu.scene);
        if (menu.state) menu.state(world);
        frames(2);
        if (ads().interstitial()) {
            check(std::string(menu.name) + ", interstitial up");
            ads().closeInterstitial();
            frames(1);
        }
        check(menu.name);
        world.input().setTouchDevice(false);
    }

    std::printf("| %-44s | %-9s | scale  | targets | drawn, least | touch, least | overlaps | ad clashes |\n", "screen", "size");
    std::printf("|%s|%s|--------|---------|--------------|--------------|----------|------------|\n", std::string(46, '-').c_str(),
                std::string(11, '-').c_str());
    for (const std::string& row : table_) std::printf("%s\n", row.c_str());
    for (const std::string& f : faults_) ADD_FAILURE() << f;
    EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
}

}  // namespace
}  // namespace uitest
