// The player's settings as read from the settings store at start-up: values that do not fit are
// put right with one log line each, and never stop the game.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/player/Controls.h"
#include "platform/core/Log.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/storage/SettingsStore.h"

namespace {

using namespace iron;

TEST(PlayerSettingsTest, StoredBadValuesAreMendedWithOneLineEach) {
    ControlMap::useActions(ironshift::gameControls());
    Log log;
    std::shared_ptr<SettingsStore> store = SettingsStore::inMemory(log);
    const struct {
        std::string_view key;
        int stored, used;
    } cases[] = {
        {setting::kEffectsVolume, 250, 100},  // a volume is clamped to its range
        {setting::kMusicVolume, -5, 0},
        {setting::kUiScale, 90, 100},
        {setting::kQuality, 7, 3},            // a choice out of range is its default (automatic)
        {setting::kReduceMotion, 2, 0},
        {setting::kMasterVolume, 40, 40},     // a good one is kept, silently
    };
    for (const auto& c : cases) store->setInt(c.key, c.stored);
    store->setInt("key_fire", 9999);          // no such key
    store->setInt("key_weapon", static_cast<int>(Key::Escape));  // not one a control may have
    store->setInt("pad_fly", static_cast<int>(GamepadButton::B));
    log.clear();

    PlayerSettings settings(store, log);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        EXPECT_EQ(settings.get(c.key), c.used);
        EXPECT_EQ(store->getInt(c.key), c.used) << "the mended value is written back, so the line comes once";
    }
    EXPECT_EQ(settings.controls().key("fire"), Key::Space);
    EXPECT_EQ(settings.controls().key("weapon"), Key::Q);
    EXPECT_EQ(settings.controls().button("fly"), GamepadButton::B);

    // Five settings and two keys mended, one line each; the rest not stored yet, one line for all.
    std::vector<std::string> lines = log.lines();
    const auto mentions = [&](std::string_view text) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(lines.size(), 8u);
    EXPECT_EQ(mentions("\"volume_effects\" is 250, outside 0 to 100; 100 is used"), 1);
    EXPECT_EQ(mentions("\"quality\" is 7, outside 0 to 3; 3 is used"), 1);
    EXPECT_EQ(mentions("\"key_fire\" is 9999"), 1);
    EXPECT_EQ(mentions("not stored yet"), 1);
    EXPECT_TRUE(log.errors().empty());

    // A second start reads them as written: nothing to say but what is still missing.
    log.clear();
    PlayerSettings again(store, log);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(again.get(setting::kEffectsVolume), 100);
}

TEST(PlayerSettingsTest, ChangesAreStoredInRangeAndRaiseTheRevision) {
    ControlMap::useActions(ironshift::gameControls());
    Log log;
    std::shared_ptr<SettingsStore> store = SettingsStore::inMemory(log);
    PlayerSettings settings(store, log);
    const int r = settings.revision();
    settings.set(setting::kEffectsVolume, 20);
    EXPECT_EQ(store->getInt(setting::kEffectsVolume), 20);
    settings.set(setting::kEffectsVolume, 400);
    EXPECT_EQ(settings.get(setting::kEffectsVolume), 100);
    settings.set(setting::kEffectsVolume, 100);  // no change: no new revision
    EXPECT_EQ(settings.revision(), r + 2);
    settings.set("no_such_setting", 1);
    EXPECT_FALSE(store->hasKey("no_such_setting"));

    EXPECT_EQ(settings.assignKey("fire", Key::Q), "Switch weapon");
    EXPECT_EQ(store->getInt("key_fire"), static_cast<int>(Key::Q));
    EXPECT_EQ(store->getInt("key_weapon"), static_cast<int>(Key::Space));
    settings.resetControls();
    EXPECT_EQ(store->getInt("key_fire"), static_cast<int>(Key::Space));
    EXPECT_EQ(settings.get(setting::kReduceMotion), 0) << "reduce motion is off unless chosen";
}

// The rows are the settings' one home: the stored keys and their defaults are those saved files
// were written with, every row can show its default, and a choice steps only through its range.
TEST(PlayerSettingsTest, EveryRowKeepsItsStoredKeyAndFitsItsRange) {
    const std::vector<std::pair<std::string_view, int>> stored = {
        {"volume_master", 100}, {"volume_music", 100}, {"volume_effects", 100}, {"quality", 3},     {"fullscreen", 0},
        {"show_fps", 0},        {"ui_scale", 100},     {"high_contrast", 0},    {"marker_shapes", 1}, {"captions", 0},
        {"reduce_motion", 0},   {"stick_size", 100},   {"stick_side", 0},       {"left_handed", 0},
    };
    std::vector<std::pair<std::string_view, int>> rows;
    for (const SettingRow& row : settingRows()) {
        SCOPED_TRACE(std::string(row.key));
        rows.emplace_back(row.key, row.fallback);
        EXPECT_FALSE(row.label.empty());
        EXPECT_NE(row.page, SettingsPage::Controls) << "the controls' rows are the control map's";
        EXPECT_TRUE(row.fallback >= row.min && row.fallback <= row.max);
        for (const int v : row.steps()) EXPECT_TRUE(v >= row.min && v <= row.max) << v;
        EXPECT_EQ(static_cast<int>(row.steps().size()), row.max - row.min + 1);
        EXPECT_FALSE(row.valueText(row.fallback).empty());
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::pair<std::string_view, int>> expected = stored;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);

    const struct {
        std::string_view key;
        int value;
        const char* shown;
    } texts[] = {{setting::kMusicVolume, 90, "90"}, {setting::kUiScale, 150, "150 %"}, {setting::kStickSide, 1, "Right"},
                 {setting::kCaptions, 1, "On"},     {setting::kQuality, 1, "Medium"}, {setting::kQuality, 3, "Automatic (High)"}};
    const PlayerSettings settings;
    for (const auto& t : texts) EXPECT_EQ(settings.valueText(t.key, t.value), t.shown) << t.key;
}

}  // namespace
