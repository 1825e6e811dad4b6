// The level's controls drawn as icons with short labels: every icon is a picture the game ships,
// and on a desktop and a small phone it stands inside its control, clear of its label, large
// enough to make out, with room under or beside it for a label a player reads.
#include <gtest/gtest.h>

#include <filesystem>

#include "LevelHud.h"
#include "platform/ui/IconLabel.h"

namespace uitest {
namespace {

TEST(IconFacesTest, IconAndLabelShareTheFaceWithoutMeeting) {
    const struct {
        UiRect face;
        bool label, round;
    } cases[] = {
        {{{10, 20}, {76, 76}}, true, false},    // a square form button: icon above, label under
        {{{0, 0}, {150, 76}}, true, false},     // a wide one: label beside the icon
        {{{0, 0}, {160, 160}}, true, true},     // the round fire button
        {{{5, 5}, {150, 76}}, true, true},      // a pill
        {{{0, 0}, {64, 64}}, false, false},     // an icon alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face.size.x << "x" << c.face.size.y << (c.round ? " round" : ""));
        const FaceParts parts = faceParts(c.face, c.label, c.round);
        EXPECT_TRUE(contains(c.face, parts.icon));
        EXPECT_NEAR(parts.icon.size.x, parts.icon.size.y, 0.01f) << "icons are square";
        EXPECT_GE(parts.icon.size.x, 0.35f * std::min(c.face.size.x, c.face.size.y));
        if (!c.label) {
            EXPECT_NEAR(parts.icon.center().x, c.face.center().x, 0.01f);
            continue;
        }
        EXPECT_TRUE(contains(c.face, parts.label));
        EXPECT_FALSE(overlap(parts.icon, parts.label));
        EXPECT_GT(parts.label.size.x * parts.label.size.y, 0.0f);
    }
}

class ShippedIconFacesTest : public LevelHudTest {};

TEST_F(ShippedIconFacesTest, EveryFaceShowsAShippedIconLargeEnoughBesideAReadableLabel) {
    const std::filesystem::path sprites = std::filesystem::path(IRONSHIFT_ASSET_DIR) / "sprites";
    for (const glm::vec2 screen : {kDesktop, kSmallPhone}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        int faces = 0;
        for (const UiElement& e : layoutUi(world, screen)) {
            const Ref<IconLabel> face = e.object->getComponent<IconLabel>();
            if (!face) continue;
            ++faces;
            const std::string path = pathOf(e.object);
            const Ref<Image> image = e.object->getComponent<Image>();
            ASSERT_TRUE(image && image->sprite) << path;
            EXPECT_TRUE(std::filesystem::exists(sprites / (image->sprite.name + ".png"))) << path;
            const Ref<Text> label = e.object->getComponent<Text>();
            const FaceParts parts = faceParts(e.rect, label && !label->text.empty(), face->round);
            EXPECT_GE(parts.icon.size.x, 24.0f) << path;
            if (label) {
                EXPECT_GE(parts.label.size.y * 0.8f, 12.0f) << path << ": the label's line";
            }
        }
        // The forms, the weapon switch, its trigger, Fly, the fire button and Pause.
        EXPECT_GE(faces, 10);
    }
}

}  // namespace
}  // namespace uitest
