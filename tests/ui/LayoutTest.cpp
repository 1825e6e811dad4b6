/*
 * Checks the arithmetic that turns anchored rects, scroll lists and buttons into pixel rects at
 * given window sizes. Apart from the test that calls canvasScale directly, the tests build a small
 * hierarchy in the fixture's world, lay it out through layoutOf or layoutUi, and compare the
 * result with rects worked out by hand. Positions count from the top left with y growing downward.
 * Several tests then change the window, the interface scale or a list's first row and lay the same
 * objects out again, so a layout has to follow the state at the time of the call.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace uitest {
namespace {

struct LayoutCase {
    // Serves both as the object's name and as the message when a comparison fails.
    const char* what;
    Placement placement;
    glm::vec2 screen;
    UiRect expected;  // pixels
};

// A 1280x720 reference, matching width and height halfway. At 1280x720 the scale is 1; at 800x480
// (a narrower and wider-for-its-height phone) it is sqrt(800/1280 * 480/720) = 0.645497, and the
// canvas is 1239.35 x 743.61 reference pixels.
constexpr float kSmall = 0.6454972f;

TEST_F(UiTest, RectsFollowAnchorsPivotAndScaleAtTwoWindowSizes) {
    // A placement reads as lower anchor, upper anchor, pivot, offset, size delta, the last two in
    // reference pixels. The size delta is added to the span between the anchors: across the top at
    // 1280 wide that is 1280 - 40 = 1240, and the middle pivot at 640 puts the left edge at 640 -
    // 620 = 20.
    const LayoutCase cases[] = {
        {"fixed size at the top left", {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}}, {1280, 720}, {{20, 30}, {200, 100}}},
        {"fixed size at the top left, small",
         {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}},
         {800, 480},
         {{20 * kSmall, 30 * kSmall}, {200 * kSmall, 100 * kSmall}}},
        {"bottom right corner, pivot at its own corner",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {160, 160}},
         {1280, 720},
         {{1110, 550}, {160, 160}}},
        {"bottom right corner stays in the corner, small",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {160, 160}},
         {800, 480},
         {{800 - 170 * kSmall, 480 - 170 * kSmall}, {160 * kSmall, 160 * kSmall}}},
        {"centred by its pivot",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}},
         {1280, 720},
         {{440, 260}, {400, 200}}},
        {"centred, small",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}},
         {800, 480},
         {{400 - 200 * kSmall, 240 - 100 * kSmall}, {400 * kSmall, 200 * kSmall}}},
        {"stretched across the top with margins",
         {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 60}},
         {1280, 720},
         {{20, 10}, {1240, 60}}},
        {"stretched across the top, small",
         {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 60}},
         {800, 480},
         {{20 * kSmall, 10 * kSmall}, {800 - 40 * kSmall, 60 * kSmall}}},
        {"filling the screen", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {800, 480}, {{0, 0}, {800, 480}}},
        {"a size delta that would be negative is empty",
         {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {-50, 10}},
         {1280, 720},
         {{5, 5}, {0, 10}}},
    };
    const ObjectRef root = canvas();
    for (const LayoutCase& c : cases) {
        // One canvas serves every case, so a single rect has to give the right answer at either
        // window size without the canvas being set up anew.
        const ObjectRef o = rect(c.what, root, c.placement);
        const UiRect r = layoutOf(o, c.screen);
        EXPECT_NEAR(r.position.x, c.expected.position.x, 0.01f) << c.what;
        EXPECT_NEAR(r.position.y, c.expected.position.y, 0.01f) << c.what;
        EXPECT_NEAR(r.size.x, c.expected.size.x, 0.01f) << c.what;
        EXPECT_NEAR(r.size.y, c.expected.size.y, 0.01f) << c.what;
        // Removed at once, so the next case again has the canvas to itself.
        world.destroyNow(o);
    }
}

TEST_F(UiTest, CanvasMatchPicksWidthOrHeight) {
    // Both ratios are 2 here, so the blend cannot matter; the next two lines separate them, with 0
    // taking the width's 800/1280 and 1 the height's 480/720.
    EXPECT_FLOAT_EQ(canvasScale({2560, 1440}, {1280, 720}, 0.5f), 2.0f);
    EXPECT_FLOAT_EQ(canvasScale({800, 480}, {1280, 720}, 0.0f), 0.625f);
    EXPECT_FLOAT_EQ(canvasScale({800, 480}, {1280, 720}, 1.0f), 480.0f / 720.0f);
    // A minimised window or a broken reference does not divide by zero.
    EXPECT_FLOAT_EQ(canvasScale({0, 0}, {1280, 720}, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(canvasScale({800, 480}, {0, 720}, 0.5f), 1.0f);
}

TEST_F(UiTest, ChildrenLayOutInsideTheirParentAndGroupsWithoutRectPassItOn) {
    // Matching width alone makes the scale at 640x360 exactly 0.5, so the rects can be compared
    // without a tolerance.
    const ObjectRef root = canvas({1280, 720}, 0.0f);
    const ObjectRef panel = box("panel", root, {100, 100}, {400, 300});
    const ObjectRef group = world.createObject("group", panel);  // no rect of its own
    // Anchored to the panel's far corner at (500, 400), through the group: less the offset of 10
    // and its own 50x20, it starts at (440, 370). Had the group broken the chain, the corner would
    // be some other one.
    const ObjectRef child = rect("child", group, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}});
    EXPECT_EQ(layoutOf(child, {1280, 720}), (UiRect{{440, 370}, {50, 20}}));
    EXPECT_EQ(layoutOf(child, {640, 360}), (UiRect{{220, 185}, {25, 10}}));
}

TEST_F(UiTest, DrawingOrderIsTheHierarchyAndInactiveBranchesAreLeftOut) {
    const ObjectRef root = canvas();
    const ObjectRef a = box("a", root, {0, 0}, {10, 10});
    const ObjectRef a1 = box("a1", a, {0, 0}, {5, 5});
    const ObjectRef b = box("b", root, {0, 0}, {10, 10});
    const ObjectRef hidden = box("hidden", root, {0, 0}, {10, 10});
    const ObjectRef hiddenChild = box("hiddenChild", hidden, {0, 0}, {5, 5});
    // Only the parent is switched off; hiddenChild must vanish because of its ancestor.
    hidden->setActive(false);

    std::vector<std::string> order;
    for (const UiElement& e : layoutUi(world, {1280, 720})) order.push_back(e.object->name());
    // Parents come before their children and a whole branch before the next sibling, so a1
    // precedes b; the canvas itself is listed too.
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "a", "a1", "b"}));
    (void)a1, (void)b, (void)hiddenChild;
}

TEST_F(UiTest, RectsWithoutCanvasUseTheDefaultReference) {
    const ObjectRef o = box("loose", {}, {100, 50}, {200, 100});
    // Twice the size at 2560x1440, which is what a 1280x720 reference gives.
    EXPECT_EQ(layoutOf(o, {2560, 1440}), (UiRect{{200, 100}, {400, 200}}));
}

// The interface scale enlarges every canvas (up to a canvas's own limit), not what lies outside
// them; where a canvas's usable area gets short its widgets take their compact placements.
TEST_F(UiTest, TheInterfaceScaleEnlargesCanvasesAndSwitchesThemToCompactPlacements) {
    const auto scale = std::make_shared<InterfaceScale>();
    world.services().provide<InterfaceScale>(scale);
    const ObjectRef root = canvas();
    // The limit is in reference pixels, the window divided by the total scale, so raising the
    // interface scale shrinks the usable area until it falls below this.
    root->getComponent<Canvas>()->compactBelow = {1000, 590};
    const ObjectRef corner = rect("corner", root, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}});
    CompactPlacement& c = *corner->addComponent<CompactPlacement>();
    // The compact placement moves the widget from the bottom right to the bottom left, so the x
    // position alone tells which placement was used.
    c.anchorMin = c.anchorMax = c.pivot = {0, 1};
    c.anchoredPosition = {10, -10};
    c.sizeDelta = {100, 50};
    const ObjectRef capped = canvas();
    capped->getComponent<Canvas>()->maxInterfaceScale = 1.25f;
    const ObjectRef inCapped = box("inCapped", capped, {0, 0}, {100, 100});
    const ObjectRef loose = box("loose", {}, {0, 0}, {100, 100});

    const struct {
        float factor;
        UiRect corner;  // pixels at 1280x720
        float cappedSize;
    } cases[] = {
        {1.0f, {{1280 - 110, 720 - 60}, {100, 50}}, 100},
        {1.2f, {{1280 - 132, 720 - 72}, {120, 60}}, 120},  // 1067 x 600 reference pixels: not compact yet
        {1.5f, {{15, 720 - 90}, {150, 75}}, 125},          // 853 x 480: compact, the canvas beside it stops at 125 %
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.factor);
        // The service is shared with the world, so changing it here reaches the next layout
        // without rebuilding anything.
        scale->factor = k.factor;
        const UiRect r = layoutOf(corner, {1280, 720});
        EXPECT_NEAR(r.position.x, k.corner.position.x, 0.01f);
        EXPECT_NEAR(r.position.y, k.corner.position.y, 0.01f);
        EXPECT_NEAR(r.size.x, k.corner.size.x, 0.01f);
        EXPECT_NEAR(layoutOf(inCapped, {1280, 720}).size.x, k.cappedSize, 0.01f);
        EXPECT_NEAR(layoutOf(loose, {1280, 720}).size.x, 100.0f, 0.01f) << "outside any canvas";
    }
}

// A scroll list stacks its rows from its first, leaves out those that do not fit, and skips
// inactive ones.
TEST_F(UiTest, AScrollListShowsTheRowsThatFitFromItsFirst) {
    const ObjectRef root = canvas();
    const ObjectRef list = box("list", root, {100, 100}, {300, 100});
    ScrollList& rows = *list->addComponent<ScrollList>();
    rows.spacing = 10;
    std::vector<ObjectRef> row;
    // The offset of 999 would put a row far below the list; the expected positions hold only if
    // the list sets y itself.
    for (int i = 0; i < 5; ++i) row.push_back(rect("row" + std::to_string(i), list, {{0, 0}, {1, 0}, {0, 0}, {0, 999}, {0, 20}}));
    row[1]->setActive(false);
    const auto shownAt = [&] {
        std::vector<std::pair<std::string, float>> out;
        for (const UiElement& e : layoutUi(world, {1280, 720})) {
            if (e.object->transform().parent() == list) out.emplace_back(e.object->name(), e.rect.position.y);
        }
        return out;
    };
    using Rows = std::vector<std::pair<std::string, float>>;
    // Each row takes 20 plus 10 of spacing, and the inactive row1 leaves no gap. The list ends at
    // 200.
    EXPECT_EQ(shownAt(), (Rows{{"row0", 100}, {"row2", 130}, {"row3", 160}}));  // row4 would end at 210
    // Counts active rows only: row0, row2, row3, so index 2 is row3.
    rows.first = 2;
    EXPECT_EQ(shownAt(), (Rows{{"row3", 100}, {"row4", 130}}));
    EXPECT_EQ(layoutOf(row[3], {1280, 720}).size, glm::vec2(300, 20)) << "a row keeps its own width and height";
}

// A button the screen makes smaller than a fingertip is drawn a fingertip large about its centre,
// kept on the screen, with its label laid out in the grown rect; a scroll list stacks the grown
// rows; a button that asks to stay small (an ad's X) and a plain image keep their size.
TEST_F(UiTest, ButtonsAreDrawnAtLeastAFingertipLarge) {
    const ObjectRef root = canvas({1280, 720}, 0.0f);  // 800x480: 0.625 pixels per reference pixel
    const ObjectRef wide = button("wide", root, {100, 100}, {200, 40});
    const ObjectRef label = rect("label", wide, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    const ObjectRef corner = button("corner", root, {0, 0}, {40, 40});
    const ObjectRef small = button("small", root, {600, 100}, {40, 40});
    // Opts out of the minimum size, so it stays 40 * 0.625 = 25 pixels.
    small->getComponent<Button>()->drawnSmall = true;
    const ObjectRef held = box("held", root, {400, 100}, {40, 40});
    // A hold button has no Button component here, yet must grow in the same way.
    held->addComponent<HoldButton>();
    const ObjectRef picture = box("picture", root, {800, 100}, {40, 40});
    const ObjectRef list = box("list", root, {100, 300}, {300, 400});
    list->addComponent<ScrollList>()->spacing = 10;
    const ObjectRef row0 = button("row0", list, {0, 0}, {300, 40});
    const ObjectRef row1 = button("row1", list, {0, 0}, {300, 40});

    const glm::vec2 phone{800, 480};
    const auto near = [](const UiRect& a, const UiRect& b) {
        return glm::all(glm::lessThan(glm::abs(a.position - b.position), glm::vec2(0.01f))) &&
               glm::all(glm::lessThan(glm::abs(a.size - b.size), glm::vec2(0.01f)));
    };
    // The 25 pixels from 62.5 centre on 75, and 48 about that centre start at 51. The width, 125,
    // is already enough and stays.
    EXPECT_TRUE(near(layoutOf(wide, phone), {{62.5f, 51}, {125, 48}})) << "25 px tall, grown about its centre";
    EXPECT_TRUE(near(layoutOf(label, phone), layoutOf(wide, phone)));
    // Growing about the centre at 12.5 would start at -11.5, so the rect is pushed back to 0.
    EXPECT_TRUE(near(layoutOf(corner, phone), {{0, 0}, {48, 48}})) << "kept on the screen";
    EXPECT_TRUE(near(layoutOf(held, phone), {{238.5f, 51}, {48, 48}}));
    EXPECT_TRUE(near(layoutOf(small, phone), {{375, 62.5f}, {25, 25}}));
    EXPECT_TRUE(near(layoutOf(picture, phone), {{500, 62.5f}, {25, 25}}));
    // Rows keep the list's top edge and grow downward, unlike a free button, which would start
    // above it.
    EXPECT_TRUE(near(layoutOf(row0, phone), {{62.5f, 187.5f}, {187.5f, 48}}));
    EXPECT_TRUE(near(layoutOf(row1, phone), {{62.5f, 187.5f + 48 + 6.25f}, {187.5f, 48}})) << "stacked under the grown row";
    // At full scale 40 pixels still fall short of 48, so the button grows on a desktop window too.
    EXPECT_TRUE(near(layoutOf(wide, {1280, 720}), {{100, 96}, {200, 48}}));
    EXPECT_TRUE(near(layoutOf(small, {1280, 720}), {{600, 100}, {40, 40}}));
}

}  // namespace
}  // namespace uitest
