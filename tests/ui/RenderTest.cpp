#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

#include "UiFixture.h"
#include "platform/core/Overlay.h"
#include "platform/render/gl/GlContext.h"
#include "platform/ui/LabelContrast.h"
#include "platform/ui/NoticeBoard.h"
#include "platform/ui/UiRenderer.h"

namespace uitest {
namespace {

// Draws a sprite on the overlay, to show where the overlay lies against the widgets.
class OverlayMark : public Component {
public:
    // In pixels of the drawn frame, not canvas units: `at` 60 with `size` 20 covers 60..80, which
    // is why the test looks for yellow at (70, 70).
    glm::vec2 at{0.0f}, size{0.0f};
    Sprite sprite;
    void onOverlay(Overlay& overlay) { overlay.drawTexture(at, size, sprite); }
    static void describe(TypeBuilder<OverlayMark>& t) { t.name("OverlayMark"); }
};

// A pixel without its alpha. The channels are ints, so they print as numbers and can be compared
// or subtracted without narrowing.
struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints (255, 0, 0)
// instead of raw bytes.
void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// 640x360 pixels: the 1280x720 canvas at half scale, so every reference rect below halves.
class RenderTest : public UiTest {
protected:
    RenderTest() {
        Checked<std::unique_ptr<GlContext>> opened = GlContext::create({.size = {640, 360}, .offscreen = true});
        if (opened) gl = std::move(opened).value();
        else glError = opened.error();
        registry.add<OverlayMark>();
        // A folder per test: CTest runs the tests of this file in parallel processes, and one
        // writing the sprite while another reads it would leave the reader without it.
        folder = std::filesystem::path(::testing::TempDir()) /
                 (std::string("ui-sprites-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        const unsigned char yellow[4 * 4] = {255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255};
        stbi_write_png((folder / "yellow.png").string().c_str(), 2, 2, 4, yellow, 8);
        world.input().setScreenSize({640, 360});
    }
    void SetUp() override {
        if (!gl) GTEST_SKIP() << "no offscreen OpenGL: " << glError;
    }

    ObjectRef image(const std::string& name, ObjectRef parent, glm::vec2 topLeft, glm::vec2 size, glm::vec4 color) {
        ObjectRef o = box(name, parent, topLeft, size);
        o->addComponent<Image>()->color = color;
        return o;
    }
    // Draws a frame and keeps its pixels; with IRONSHIFT_SCREENSHOTS set, also writes them there.
    void draw(UiRenderer& ui, const char* shot) {
        // The target, viewport and clear are set again for each draw, so nothing of an earlier
        // frame remains. Pixels that no widget covers read as (0, 0, 0), which the tests use as
        // "not drawn".
        const glm::ivec2 size = gl->drawableSize();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.render(world, size);
        pixels = gl->readPixels();
        if (const char* dir = std::getenv("IRONSHIFT_SCREENSHOTS"))
            (void)writePng(pixels, (std::filesystem::path(dir) / shot).string());
    }
    // The pixel at (x, y) from the top left, as widgets are placed.
    Rgb at(int x, int y) const {
        // The stored image has its bottom row first, so y is flipped: in a frame 360 high, y = 51
        // reads row 308.
        const glm::u8vec4 c = pixels.at(x, pixels.height - 1 - y);
        return {c.r, c.g, c.b};
    }
    // The box around every pixel brighter than `threshold` in all three channels, inside a region.
    UiRect brightBox(UiRect region, int threshold = 128) const {
        // The bounds start inside out, so the first bright pixel sets both. `hi` takes the pixel's
        // far edge: a single bright pixel at (10, 5) gives a box at (10, 5) of size 1 x 1.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int y = int(region.position.y); y < int(region.max().y); ++y) {
            for (int x = int(region.position.x); x < int(region.max().x); ++x) {
                const Rgb c = at(x, y);
                if (c.r > threshold && c.g > threshold && c.b > threshold) {
                    lo = glm::min(lo, glm::vec2(x, y));
                    hi = glm::max(hi, glm::vec2(x + 1, y + 1));
                }
            }
        }
        // With no bright pixel the bounds are still inside out, and the result is an empty rect
        // instead of a huge negative one.
        return hi.x < lo.x ? UiRect{} : UiRect{lo, hi - lo};
    }

    std::string glError;
    // Owned by the fixture, so it outlives the UiRenderer that each test keeps as a local.
    std::unique_ptr<GlContext> gl;
    std::filesystem::path folder;
    RgbaImage pixels;
};

TEST_F(RenderTest, PanelsFilledImagesAndLabelsAreDrawnWhereTheLayoutPutsThem) {
    const ObjectRef root = canvas();
    image("panel", root, {100, 100}, {200, 100}, {1, 0, 0, 1});  // pixels 50..150 x 50..100
    const ObjectRef bar = image("bar", root, {400, 100}, {200, 100}, {0, 1, 0, 1});
    bar->getComponent<Image>()->fillMethod = FillMethod::Horizontal;
    bar->getComponent<Image>()->fillAmount = 0.5f;  // pixels 200..250 of 200..300
    const ObjectRef pie = image("pie", root, {700, 100}, {200, 200}, {0, 0, 1, 1});
    pie->getComponent<Image>()->fillMethod = FillMethod::Radial;
    pie->getComponent<Image>()->fillAmount = 0.25f;  // from twelve to three o'clock of 350..450 x 50..150
    const ObjectRef sprite = image("sprite", root, {1000, 100}, {200, 200}, {1, 1, 1, 1});
    sprite->getComponent<Image>()->sprite = {"yellow"};
    sprite->getComponent<Image>()->fillMethod = FillMethod::Vertical;
    sprite->getComponent<Image>()->fillAmount = 0.5f;  // the lower half of 500..600 x 50..150
    image("hidden", root, {100, 400}, {200, 100}, {1, 0, 1, 1})->setActive(false);
    const ObjectRef label = box("label", root, {600, 400}, {400, 200});  // pixels 300..500 x 200..300
    Text& text = *label->addComponent<Text>();
    text.text = "HUD";
    text.fontSize = 80;
    text.alignment = TextAlignment::MiddleCenter;
    // One marker half under the red panel (pixels 40..60), one over nothing.
    for (const glm::vec2 at : {glm::vec2(40, 50), glm::vec2(20, 200)}) {
        OverlayMark& mark = *world.createObject("mark")->addComponent<OverlayMark>();
        mark.at = at;
        mark.size = {20, 20};
        mark.sprite = {"yellow"};
    }

    frame();  // the overlay pass draws started components

    UiRenderer ui(world.log(), {.spriteFolder = folder});
    ASSERT_TRUE(ui.fontLoaded());
    draw(ui, "widgets.png");

    EXPECT_EQ(at(51, 51), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(148, 98), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(48, 75), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(152, 75), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(55, 60), (Rgb{255, 0, 0})) << "the overlay lies under the widgets";
    EXPECT_EQ(at(45, 60), (Rgb{255, 255, 0})) << "the marker's part outside the panel";
    EXPECT_EQ(at(30, 210), (Rgb{255, 255, 0}));

    EXPECT_EQ(at(202, 75), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(247, 75), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(253, 75), (Rgb{0, 0, 0}));

    EXPECT_EQ(at(420, 70), (Rgb{0, 0, 255}));  // upper right quarter
    EXPECT_EQ(at(440, 140), (Rgb{0, 0, 0}));   // lower right
    EXPECT_EQ(at(380, 70), (Rgb{0, 0, 0}));    // upper left

    EXPECT_EQ(at(550, 140), (Rgb{255, 255, 0}));
    EXPECT_EQ(at(550, 60), (Rgb{0, 0, 0}));

    EXPECT_EQ(at(100, 225), (Rgb{0, 0, 0})) << "inactive panels are not drawn";

    // 80 reference pixels at half scale: glyphs about 30 pixels tall, centred in the label's rect.
    const UiRect glyphs = brightBox({{280, 180}, {240, 140}});
    EXPECT_GT(glyphs.size.x, 40.0f);
    EXPECT_GT(glyphs.size.y, 20.0f);
    EXPECT_GE(glyphs.position.x, 300.0f);
    EXPECT_LE(glyphs.max().x, 500.0f);
    EXPECT_NEAR(glyphs.center().x, 400.0f, 4.0f);
    EXPECT_NEAR(glyphs.center().y, 250.0f, 6.0f);
}

TEST_F(RenderTest, ButtonsTintTheirImageByState) {
    const ObjectRef root = canvas();
    const ObjectRef on = button("on", root, {100, 100}, {200, 100});
    const ObjectRef off = button("off", root, {400, 100}, {200, 100});
    off->getComponent<Button>()->interactable = false;
    const ObjectRef held = box("held", root, {700, 100}, {200, 100});
    held->addComponent<Image>();
    HoldButton& hold = *held->addComponent<HoldButton>();
    ASSERT_TRUE(hold.hold());
    (void)on;

    UiRenderer ui(world.log(), {.spriteFolder = folder});
    draw(ui, "buttons.png");
    EXPECT_EQ(at(100, 75), (Rgb{255, 255, 255}));
    // The disabled tint (0.6 grey at half alpha) dims the face and leaves it opaque: 0.6 x 0.7.
    EXPECT_NEAR(at(250, 75).r, 107, 2);
    // The pressed tint while held.
    EXPECT_NEAR(at(400, 75).r, 179, 2);
}

// A control's plain face has rounded corners and sinks while pressed: held, or for a moment
// after a tap, its face stands lower by its shadow's depth; then it rises again.
TEST_F(RenderTest, AControlsFaceIsRoundedAndSinksWhilePressed) {
    const ObjectRef root = canvas();
    const ObjectRef tapped = button("tapped", root, {100, 100}, {200, 100});  // pixels 50..150 x 50..100
    const ObjectRef held = box("held", root, {400, 100}, {200, 100});         // pixels 200..300 x 50..100
    held->addComponent<Image>();
    ASSERT_TRUE(held->addComponent<HoldButton>()->hold());
    const ObjectRef panel = image("panel", root, {700, 100}, {200, 100}, glm::vec4(1.0f));  // no control: square
    (void)panel;
    UiRenderer ui(world.log(), {.spriteFolder = folder});

    frame();
    draw(ui, "face-raised.png");
    EXPECT_EQ(at(100, 50), (Rgb{255, 255, 255})) << "a raised face's top edge";
    EXPECT_LT(at(50, 50).r, 100) << "a rounded corner";
    EXPECT_EQ(at(350, 50), (Rgb{255, 255, 255})) << "a plain panel keeps its square corner";
    EXPECT_LT(at(250, 50).r, 60) << "a held face has sunk";
    EXPECT_GT(at(250, 100).r, 150) << "to stand on its shadow";

    ASSERT_TRUE(tapped->getComponent<Button>()->press());
    draw(ui, "face-tapped.png");
    EXPECT_LT(at(100, 50).r, 60);
    EXPECT_GT(at(100, 100).r, 150);
    for (int i = 0; i < 10; ++i) frame();  // 0.2 s on
    draw(ui, "face-risen.png");
    EXPECT_EQ(at(100, 50), (Rgb{255, 255, 255}));
}

// A white label on a light tile, the fault high-contrast labels mend: measured from the pixels
// of the label's rect, the lightest against the darkest (the glyphs against what is behind them).
TEST_F(RenderTest, HighContrastLabelsStandOutOfALightTile) {
    const ObjectRef root = canvas();
    const ObjectRef tile = image("tile", root, {400, 200}, {480, 240}, {1.0f, 0.95f, 0.7f, 1});  // pixels 200..440 x 100..220
    Text& text = *tile->addComponent<Text>();
    text.text = "PLAY";
    text.color = {1, 1, 1, 1};
    text.fontSize = 60;
    text.alignment = TextAlignment::MiddleCenter;
    // Samples stay two pixels inside the tile, because the black round it would count as the
    // darkest colour and make any label look high in contrast. Channel sums run from 0 to 3, so
    // the starting values -1 and 4 give way to the first pixel.
    const auto contrastInTile = [&] {
        float lightest = -1.0f, darkest = 4.0f;
        glm::vec3 light{0.0f}, dark{0.0f};
        for (int y = 102; y < 218; ++y) {
            for (int x = 202; x < 438; ++x) {
                const Rgb c = at(x, y);
                const glm::vec3 v = glm::vec3(c.r, c.g, c.b) / 255.0f;
                const float sum = v.r + v.g + v.b;
                if (sum > lightest) lightest = sum, light = v;
                if (sum < darkest) darkest = sum, dark = v;
            }
        }
        return contrastRatio(light, dark);
    };
    UiRenderer ui(world.log(), {.spriteFolder = folder});
    draw(ui, "label-contrast-off.png");
    EXPECT_LT(contrastInTile(), 1.5f) << "as authored, the label hardly shows";

    const auto style = std::make_shared<LabelStyle>();
    style->highContrast = true;
    // Provided after the first draw, so the same renderer must pick up the style on its next one.
    world.services().provide<LabelStyle>(style);
    draw(ui, "label-contrast-on.png");
    EXPECT_GE(contrastInTile(), 4.5f);
    // Five pixels in from the tile's corner, clear of the text. The tile's colour times 255 is
    // 255, 242.25 and 178.5, which rounds to the values expected here.
    EXPECT_EQ(at(205, 105), (Rgb{255, 242, 179})) << "the plate stays behind the lines, the tile shows round it";
}

TEST_F(RenderTest, TheNewestNoticeShowsOverEverything) {
    const ObjectRef root = canvas();
    // White over the whole canvas, so a dark pixel can only come from the notice.
    image("panel", root, {0, 0}, {1280, 720}, {1, 1, 1, 1});
    NoticeBoard::of(world).post("Progress cannot be saved", 2.0f);

    UiRenderer ui(world.log(), {.spriteFolder = folder});
    draw(ui, "notice.png");
    const Rgb box = at(320, 14);
    EXPECT_LT(box.r, 60) << "a dark box near the top, over the white panel";
    EXPECT_EQ(at(320, 200), (Rgb{255, 255, 255}));

    // Exactly the time the notice was posted for: it must be gone when its time reaches zero, not
    // some time after.
    NoticeBoard::of(world).advance(2.0f);
    draw(ui, "notice-gone.png");
    EXPECT_EQ(at(320, 14), (Rgb{255, 255, 255}));
}

TEST_F(RenderTest, AMissingFontOrSpriteIsOneLineAndAFallback) {
    const ObjectRef root = canvas();
    const ObjectRef label = box("label", root, {0, 0}, {1280, 720});
    label->addComponent<Text>()->text = "still drawn";
    label->getComponent<Text>()->fontSize = 60;
    image("ghost", root, {100, 400}, {200, 100}, {0, 1, 1, 1})->getComponent<Image>()->sprite = {"absent"};

    UiRenderer ui(world.log(), {.fontFile = "/nonexistent/font.ttf", .spriteFolder = folder});
    EXPECT_FALSE(ui.fontLoaded());
    // Drawn twice on purpose: a report made once per frame would show up as two lines in the
    // counts below.
    draw(ui, "fallback.png");
    draw(ui, "fallback.png");
    // The single error is the font's, so the unreadable sprite must be logged as an ordinary line,
    // counted at the end.
    ASSERT_EQ(world.log().errors().size(), 1u);
    EXPECT_NE(world.log().errors()[0].find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_GT(brightBox({{0, 0}, {640, 100}}).size.x, 20.0f) << "text in the built-in font";
    EXPECT_EQ(at(100, 225), (Rgb{0, 255, 255})) << "a sprite that cannot be read leaves its colour";
    int spriteLines = 0;
    for (const std::string& l : world.log().lines()) spriteLines += l.find("\"absent\"") != std::string::npos;
    EXPECT_EQ(spriteLines, 1);
}

}  // namespace
}  // namespace uitest
