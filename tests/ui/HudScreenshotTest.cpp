// The level's HUD drawn over its world at a desktop window and a small phone, at the usual
// interface scale and the largest, offscreen: every label's letters lie inside its own rect, the
// minimap shows the renderer's view, and the frames are written as PNGs (to $IRONSHIFT_SCREENSHOTS
// when set; the larger scale's names end in "-150") for a person to look at.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "LevelHud.h"
#include "game/level/GameDialogs_KR38.h"
#include "platform/app/run/RenderSystems.h"
#include "platform/core/GccStringQuirk.h"
#include "platform/render/gl/GlContext.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/FocusNavigator.h"

namespace uitest {
namespace {

std::filesystem::path shotFolder() {
    if (const char* dir = std::getenv("IRONSHIFT_SCREENSHOTS")) return dir;
    return std::filesystem::path(::testing::TempDir()) / "hud";
}

// Pixels of a frame read from the top left, as widgets are placed.
struct Frame {
    RgbaImage image;
    RgbaImage widgetsAlone;  // the same widgets over black: letters there come from widgets only
    glm::u8vec4 at(int x, int y) const { return image.at(x, image.height - 1 - y); }
    // Letters are drawn white or yellow over darker panels.
    bool ink(int x, int y) const {
        const glm::u8vec4 c = widgetsAlone.at(x, widgetsAlone.height - 1 - y);
        return c.r > 200 && c.g > 180;  // white and the yellow of notices
    }
    int inkIn(const UiRect& r) const {
        int n = 0;
        for (int y = std::max(0, int(r.position.y)); y < std::min(image.height, int(r.max().y)); ++y) {
            for (int x = std::max(0, int(r.position.x)); x < std::min(image.width, int(r.max().x)); ++x) n += ink(x, y);
        }
        return n;
    }
};

class HudScreenshotTest : public LevelHudTest, public testing::WithParamInterface<int> {
protected:
    HudScreenshotTest() {
        PlayerSettings::find(world)->set(setting::kUiScale, GetParam());
        frames(1);
    }
    std::string named(const std::string& name, glm::ivec2 size) const {
        IRON_GCC_STRING_QUIRK_BEGIN
        return name + "-" + std::to_string(size.x) + "x" + std::to_string(size.y) +
               (GetParam() == 100 ? "" : "-" + std::to_string(GetParam())) + ".png";
        IRON_GCC_STRING_QUIRK_END
    }

    // The level drawn at a window size through the registry's render and overlay phases, as the
    // game's frame loop draws it.
    Frame shoot(glm::ivec2 size, const std::string& file) {
        Checked<std::unique_ptr<GlContext>> opened = GlContext::create({.size = size, .offscreen = true});
        if (!opened) return {};
        const std::unique_ptr<GlContext> gl = std::move(opened).value();
        world.input().setScreenSize(glm::vec2(size));
        installRendering(world, IRONSHIFT_ASSET_DIR);
        const Viewport viewport{0, 0, gl->drawableSize().x, gl->drawableSize().y};
        world.services().runRender(world, viewport);
        world.services().runOverlay(world, viewport);
        Frame frame{gl->readPixels(), {}};
        minimap = world.services().get<SceneRenderSystem>().renderer().readMinimap();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        world.services().runOverlay(world, viewport);
        frame.widgetsAlone = gl->readPixels();
        // Their GL objects go while the context that made them is current.
        world.services().remove<UiRenderSystem>();
        world.services().remove<SceneRenderSystem>();
        std::filesystem::create_directories(shotFolder());
        const Checked<void> written = writePng(frame.image, (shotFolder() / file).string());
        EXPECT_TRUE(written) << written.error();
        return frame;
    }
    // Every label shows letters inside its rect and none in a band just outside it (where cut or
    // spilt words would show); the band stays clear of the neighbours, which are further away.
    static void expectLettersInside(const Frame& frame, const std::vector<UiElement>& elements) {
        for (const UiElement& e : elements) {
            const Ref<Text> t = e.object->getComponent<Text>();
            if (!t || t->text.empty()) continue;
            EXPECT_GT(frame.inkIn(e.rect), 20) << pathOf(e.object) << " shows no letters";
            // A pixel of slack for anti-aliasing at an edge the letters touch, then a 3 pixel band.
            const glm::vec2 lo = e.rect.position - glm::vec2(1.0f), hi = e.rect.max() + glm::vec2(1.0f);
            const float band = 3.0f, w = hi.x - lo.x + 2 * band, h = hi.y - lo.y;
            const UiRect around[] = {{{lo.x - band, lo.y - band}, {w, band}},
                                     {{lo.x - band, hi.y}, {w, band}},
                                     {{lo.x - band, lo.y}, {band, h}},
                                     {{hi.x, lo.y}, {band, h}}};
            const char* sides[] = {"top", "bottom", "left", "right"};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(frame.inkIn(around[i]), 0) << pathOf(e.object) << " spills out of its rect at the " << sides[i];
            }
        }
    }

    RgbaImage minimap;
};

TEST_P(HudScreenshotTest, EveryLabelIsDrawnInsideItsRectAndTheMinimapShowsTheCity) {
    at("/Canvas/HUD/UnlockHeliplane_text")->setActive(true);
    const struct {
        glm::ivec2 size;
        std::string file;
    } shots[] = {{{1280, 720}, named("hud", {1280, 720})}, {{800, 480}, named("hud", {800, 480})}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.file);
        const Frame frame = shoot(shot.size, shot.file);
        if (frame.image.width == 0) GTEST_SKIP() << "no offscreen OpenGL";
        ASSERT_EQ(frame.image.width, shot.size.x);

        expectLettersInside(frame, shown(glm::vec2(shot.size)));

        // The minimap's widget shows the renderer's view north up: points across the widget have
        // the colours of the same points of the view (whose rows GL keeps bottom first).
        ASSERT_GT(minimap.width, 0);
        UiRect map{};
        for (const UiElement& e : shown(glm::vec2(shot.size))) {
            if (pathOf(e.object) == "/Canvas/zoomSprite/Minimap") map = e.rect;
        }
        ASSERT_GT(map.size.x, 100.0f) << "the minimap is large enough to read";
        int matching = 0, points = 0;
        for (float u = 0.1f; u < 1.0f; u += 0.2f) {
            for (float v = 0.1f; v < 1.0f; v += 0.2f) {
                const glm::ivec2 p(map.position + glm::vec2(u, v) * map.size);
                const glm::vec3 shown = glm::vec3(frame.at(p.x, p.y));
                const glm::vec3 view =
                    glm::vec3(minimap.at(int(u * float(minimap.width)), int((1.0f - v) * float(minimap.height))));
                matching += glm::all(glm::lessThan(glm::abs(shown - view), glm::vec3(24.0f)));
                ++points;
            }
        }
        // A point on the edge of a street may fall either side after scaling; most must match.
        EXPECT_GE(matching, points * 4 / 5) << matching << " of " << points << " points match the view";
    }
}

TEST_P(HudScreenshotTest, ThePauseDialogListsTheControlsReadablyAtBothSizes) {
    ASSERT_TRUE(call(*at("/Main Camera")->getComponent<ironshift::GameDialogs_KR38>(), "Dia_Paused", true));
    frames(1);
    const ObjectRef dialog = at("/Canvas/paused");
    ASSERT_TRUE(dialog->activeInHierarchy());
    FocusNavigator::find(world)->hideRing();  // the letters alone: the focus ring lies just outside Resume
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(800, 480)}) {
        const std::string file = named("pause", size);
        SCOPED_TRACE(file);
        const Frame frame = shoot(size, file);
        if (frame.image.width == 0) GTEST_SKIP() << "no offscreen OpenGL";
        expectLettersInside(frame, shown(glm::vec2(size), dialog));
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, HudScreenshotTest, testing::Values(100, 150),
                         [](const testing::TestParamInfo<int>& info) { return "At" + std::to_string(info.param); });

}  // namespace
}  // namespace uitest
