#include <gtest/gtest.h>

#include "UiFixture.h"

namespace uitest {
namespace {

struct LayoutCase {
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
        const ObjectRef o = rect(c.what, root, c.placement);
        const UiRect r = layoutOf(o, c.screen);
        EXPECT_NEAR(r.position.x, c.expected.position.x, 0.01f) << c.what;
        EXPECT_NEAR(r.position.y, c.expected.position.y, 0.01f) << c.what;
        EXPECT_NEAR(r.size.x, c.expected.size.x, 0.01f) << c.what;
        EXPECT_NEAR(r.size.y, c.expected.size.y, 0.01f) << c.what;
        world.destroyNow(o);
    }
}

TEST_F(UiTest, CanvasMatchPicksWidthOrHeight) {
    EXPECT_FLOAT_EQ(canvasScale({2560, 1440}, {1280, 720}, 0.5f), 2.0f);
    EXPECT_FLOAT_EQ(canvasScale({800, 480}, {1280, 720}, 0.0f), 0.625f);
    EXPECT_FLOAT_EQ(canvasScale({800, 480}, {1280, 720}, 1.0f), 480.0f / 720.0f);
    // A minimised window or a broken reference does not divide by zero.
    EXPECT_FLOAT_EQ(canvasScale({0, 0}, {1280, 720}, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(canvasScale({800, 480}, {0, 720}, 0.5f), 1.0f);
}

TEST_F(UiTest, ChildrenLayOutInsideTheirParentAndGroupsWithoutRectPassItOn) {
    const ObjectRef root = canvas({1280, 720}, 0.0f);
    const ObjectRef panel = box("panel", root, {100, 100}, {400, 300});
    const ObjectRef group = world.createObject("group", panel);  // no rect of its own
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
    hidden->setActive(false);

    std::vector<std::string> order;
    for (const UiElement& e : layoutUi(world, {1280, 720})) order.push_back(e.object->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "a", "a1", "b"}));
    (void)a1, (void)b, (void)hiddenChild;
}

TEST_F(UiTest, RectsWithoutCanvasUseTheDefaultReference) {
    const ObjectRef o = box("loose", {}, {100, 50}, {200, 100});
    EXPECT_EQ(layoutOf(o, {2560, 1440}), (UiRect{{200, 100}, {400, 200}}));
}

}  // namespace
}  // namespace uitest
