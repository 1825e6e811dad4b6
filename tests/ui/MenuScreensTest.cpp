// The menu screens as a player sees them, at a desktop window and a wide phone, at the usual
// interface scale and the largest: every button and label on screen, apart from each other, large
// enough to read and inside its rect, in each state a screen can show (the exit confirmation, the
// privacy text, the loading panels). Drawn offscreen as well, the frames are written as PNGs (to
// $IRONSHIFT_SCREENSHOTS when set; the larger scale's names end in "-150").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <tuple>

#include "LevelHud.h"
#include "platform/core/GccStringQuirk.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/Renderer.h"
#include "platform/sdk/HouseAds.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/GameFrame.h"
#include "platform/ui/LabelContrast.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiRenderer.h"

namespace uitest {
namespace {

const glm::vec2 kWidePhone{2340.0f, 1080.0f};
constexpr float kSmallestText = 12.0f;

// Ads are the ad service's overlay, not the screen's layout.
bool isAd(const ObjectRef& o) {
    for (ObjectRef p = o; p; p = p->transform().parent()) {
        if (p->name().rfind("HouseAd", 0) == 0) return true;
    }
    return false;
}

struct Screen {
    const char* name;  // also the screenshot's file name
    const char* scene;
    std::function<void(World&)> state;  // puts the screen in the state shown; may be empty
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

// A screen at an interface scale (%).
using Shown = std::tuple<Screen, int>;

void press(World& world, const std::string& path) {
    ASSERT_TRUE(world.findByPath(path)) << path;
    ASSERT_TRUE(world.findByPath(path)->getComponent<Button>()->press()) << path;
}

const Screen kScreens[] = {
    {"launch", "Launch", {}},
    {"main-menu", "MainMenu3", {}},
    {"main-menu-exit", "MainMenu3", [](World& w) { press(w, "/Canvas/exitbt"); }},
    {"main-menu-privacy", "MainMenu3", [](World& w) { press(w, "/Canvas/privacyButton"); }},
    {"mode-selection", "ModeSelection", {}},
    {"level-selection", "LevelSelection", {}},
    {"level-selection-loading", "LevelSelection", [](World& w) { w.findByPath("/LevelSelection")->sendMessage("OnLoading"); }},
    {"mission-one", "MissionOneLevels", {}},
    {"mission-one-loading", "MissionOneLevels", [](World& w) { press(w, "/Canvas/Levels/Level1"); }},
    {"mission-two", "MissionTwoLevels", {}},
    {"settings-sound", "Settings", {}},
    {"settings-picture", "Settings", [](World& w) { press(w, "/Canvas/SettingsScreen/TabPicture"); }},
    {"settings-controls", "Settings", [](World& w) { press(w, "/Canvas/SettingsScreen/TabControls"); }},
    {"settings-accessibility", "Settings", [](World& w) { press(w, "/Canvas/SettingsScreen/TabAccessibility"); }},
};

class MenuScreensTest : public testsupport::HeadlessGameTest, public testing::WithParamInterface<Shown> {
protected:
    MenuScreensTest() {
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
        store->setInt("Tank1", 3);  // some levels open, some locked
        PlayerSettings::find(world)->set(setting::kUiScale, scale());
        EXPECT_TRUE(world.loadSceneNow(menu().scene));
        frames(2);
        if (menu().state) menu().state(world);
        frames(2);
        // The interstitial covers the screen until the player closes it.
        ads->closeInterstitial();
        frames(1);
        EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
    }

    const Screen& menu() const { return std::get<0>(GetParam()); }
    int scale() const { return std::get<1>(GetParam()); }

    std::vector<UiElement> shown(glm::vec2 screen) {
        std::vector<UiElement> out;
        for (const UiElement& e : layoutUi(world, screen)) {
            if (drawn(e) && !isAd(e.object)) out.push_back(e);
        }
        return out;
    }

    std::vector<std::string> faults(const std::vector<UiElement>& elements, glm::vec2 screen) {
        std::vector<std::string> out;
        const UiRect whole{{0, 0}, screen};
        const MeasureText wide = [](std::string_view s, float size) { return 0.6f * size * static_cast<float>(s.size()); };
        // A panel over the screen (a dialog, the privacy text, the loading panel) may hide what
        // lies wholly under it, and what it holds may then lie over that; half-hidden is a fault.
        std::vector<std::size_t> hiddenFrom(elements.size(), elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            for (std::size_t j = elements.size(); j-- > i + 1;) {
                if (backdrop(elements[j]) && contains(elements[j].rect, elements[i].rect)) hiddenFrom[i] = j;
            }
        }
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const UiElement& e = elements[i];
            if (!contains(whole, e.rect)) out.push_back(pathOf(e.object) + " leaves the screen");
            for (std::size_t j = i + 1; j < hiddenFrom[i]; ++j) {
                const UiElement& f = elements[j];
                if (isAncestor(e.object, f.object) || isAncestor(f.object, e.object)) continue;
                if (backdrop(e) && contains(e.rect, f.rect)) continue;
                if (overlap(e.rect, f.rect)) out.push_back(pathOf(e.object) + " overlaps " + pathOf(f.object));
            }
            const Ref<Text> t = e.object->getComponent<Text>();
            if (!t || t->text.empty()) continue;
            const float pixels = static_cast<float>(t->fontSize) * e.scale;
            if (pixels < kSmallestText) out.push_back(pathOf(e.object) + " is " + std::to_string(pixels) + " px");
            const TextBlock block =
                layoutText(parseRichText(t->text, pixels, t->richText), e.rect.size, t->alignment, t->wrap, wide);
            if (block.size.x > e.rect.size.x + 0.5f || block.size.y * 1.15f > e.rect.size.y + 0.5f) {
                out.push_back(pathOf(e.object) + " \"" + t->text + "\" does not fit");
            }
        }
        return out;
    }

    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

TEST_P(MenuScreensTest, EveryWidgetIsOnScreenApartAndReadable) {
    for (glm::vec2 screen : {kDesktop, kWidePhone}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        // Laid out as the game lays out a window of that size: in the frame (a screen may size
        // its rows from the window, as the settings screen does).
        world.input().setScreenSize(screen);
        frames(1);
        const std::vector<UiElement> elements = shown(screen);
        EXPECT_GE(elements.size(), 3u);
        for (const std::string& fault : faults(elements, screen)) ADD_FAILURE() << fault;
    }
}

// The frame-rate counter finds a place that covers no title, tab, button or label, and a locked
// entry's name stays clear of its "Locked" strip (with the plate high contrast draws round it).
TEST_P(MenuScreensTest, TheFrameRateCounterAndTheLockedStripsCoverNothing) {
    PlayerSettings::find(world)->set(setting::kShowFrameRate, 1);
    PlayerSettings::find(world)->set(setting::kHighContrast, 1);
    const MeasureText wide = [](std::string_view s, float size) { return 0.6f * size * static_cast<float>(s.size()); };
    for (glm::vec2 screen : {kDesktop, glm::vec2(800.0f, 480.0f)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        world.input().setScreenSize(screen);
        frames(2);
        const std::vector<UiElement> elements = shown(screen);
        const auto counter = std::find_if(elements.begin(), elements.end(), [](const UiElement& e) { return e.object->name() == "FrameRate"; });
        ASSERT_NE(counter, elements.end());
        for (const UiElement& e : elements) {
            if (e.object == counter->object || (backdrop(e) && contains(e.rect, counter->rect))) continue;
            EXPECT_FALSE(overlap(e.rect, counter->rect)) << "the counter lies over " << pathOf(e.object);
        }
        for (const UiElement& lock : elements) {
            if (lock.object->name() != "Lock") continue;
            const ObjectRef entry = lock.object->transform().parent();
            const auto at = std::find_if(elements.begin(), elements.end(), [&](const UiElement& e) { return e.object == entry; });
            const Ref<Text> name = entry->getComponent<Text>();
            if (at == elements.end() || !name) continue;
            const float pixels = static_cast<float>(name->fontSize) * at->scale;
            const TextBlock block = layoutText(parseRichText(name->text, pixels, false), at->rect.size, name->alignment, name->wrap, wide);
            float bottom = 0.0f;
            for (const PlacedRun& run : block.runs) bottom = std::max(bottom, run.position.y + run.size * 1.15f);
            // The plate reaches a little past the letters (a quarter of their size, at most 12 px).
            bottom += std::min(pixels * 0.25f, 12.0f);
            EXPECT_LE(at->rect.position.y + bottom, lock.rect.position.y + 0.5f) << pathOf(entry) << " runs into its Locked strip";
        }
    }
}

// The colour a widget's label or image is drawn in: its own, tinted by the object's button.
glm::vec4 tinted(const SceneObject& o, glm::vec4 colour) {
    if (const Ref<Button> b = o.getComponent<Button>(); b && b->enabled()) return colour * (b->interactable ? b->normalColor : b->disabledColor);
    return colour;
}

// With high-contrast labels on, every label on every screen stands at least 4.5:1 against what is
// behind its lines: its plate over the tile it sits on (the nearest image at or above it, itself
// over the lightest and the darkest screen beneath).
TEST_P(MenuScreensTest, HighContrastLabelsStandAtLeast4_5To1AgainstTheirTiles) {
    PlayerSettings::find(world)->set(setting::kHighContrast, 1);
    frames(1);
    ASSERT_TRUE(world.services().find<LabelStyle>() && world.services().find<LabelStyle>()->highContrast);
    int labels = 0;
    for (const UiElement& e : shown(kDesktop)) {
        const Ref<Text> t = e.object->getComponent<Text>();
        if (!t || !t->enabled() || t->text.empty()) continue;
        const LabelColours drawn = highContrastLabel(tinted(*e.object, t->color));
        if (drawn.text.a == 0.0f) continue;
        glm::vec4 tile{0.0f};
        for (ObjectRef p = e.object; p; p = p->transform().parent()) {
            if (const Ref<Image> i = p->getComponent<Image>(); i && i->enabled()) {
                tile = tinted(*p, i->color);
                break;
            }
        }
        for (glm::vec3 screen : {glm::vec3(1.0f), glm::vec3(0.0f)}) {
            const glm::vec3 underTile = glm::mix(screen, glm::vec3(tile), tile.a);
            const glm::vec3 behind = glm::mix(underTile, glm::vec3(drawn.plate), drawn.plate.a);
            EXPECT_GE(contrastRatio(glm::vec3(drawn.text), behind), 4.5f) << pathOf(e.object) << " \"" << t->text << "\"";
        }
        ++labels;
    }
    EXPECT_GT(labels, 0);
}

TEST_P(MenuScreensTest, DrawnOffscreen) {
    const std::filesystem::path folder = std::getenv("IRONSHIFT_SCREENSHOTS")
                                             ? std::filesystem::path(std::getenv("IRONSHIFT_SCREENSHOTS"))
                                             : std::filesystem::path(::testing::TempDir()) / "menus";
    std::filesystem::create_directories(folder);
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(800, 480), glm::ivec2(2340, 1080)}) {
        Checked<std::unique_ptr<GlContext>> opened = GlContext::create({.size = size, .offscreen = true});
        if (!opened) GTEST_SKIP() << "no offscreen OpenGL: " << opened.error();
        const std::unique_ptr<GlContext> gl = std::move(opened).value();
        world.input().setScreenSize(glm::vec2(size));
        Renderer renderer;
        UiRenderer ui(world.log(), {.spriteFolder = std::filesystem::path(IRONSHIFT_ASSET_DIR) / "sprites"});
        drawGameFrame(world, renderer, ui, gl->drawableSize());
        const RgbaImage image = gl->readPixels();
        ASSERT_EQ(image.width, size.x);
        IRON_GCC_STRING_QUIRK_BEGIN
        const std::string file = std::string(menu().name) + "-" + std::to_string(size.x) + "x" + std::to_string(size.y) +
                                 (scale() == 100 ? "" : "-" + std::to_string(scale())) + ".png";
        IRON_GCC_STRING_QUIRK_END
        const Checked<void> written = writePng(image, (folder / file).string());
        EXPECT_TRUE(written) << written.error();
        EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuScreensTest, testing::Combine(testing::ValuesIn(kScreens), testing::Values(100, 150)),
                         [](const testing::TestParamInfo<Shown>& info) {
                             std::string name = std::get<0>(info.param).name;
                             std::erase(name, '-');
                             return name + "At" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace uitest
