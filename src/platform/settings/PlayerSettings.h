#pragma once
// The player's settings: sound, picture, controls and accessibility, kept as integers in the
// settings store under keys of their own. They are read once at start-up (a value that is out of
// range falls back, with one log line, and never stops the game), changed by the settings screen
// (each change is stored at once) and applied to the mixer, the renderer, the window and the input
// by SettingsApplier, which watches `revision()`.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/ControlMap.h"
#include "platform/settings/SettingRow.h"

namespace iron {

class Log;
class SettingsStore;
class World;

// The settings store's keys (each one's facts are its row in settingRows()).
namespace setting {
inline constexpr std::string_view kMasterVolume = "volume_master";
inline constexpr std::string_view kMusicVolume = "volume_music";
inline constexpr std::string_view kEffectsVolume = "volume_effects";
inline constexpr std::string_view kQuality = "quality";
inline constexpr std::string_view kFullscreen = "fullscreen";
inline constexpr std::string_view kShowFrameRate = "show_fps";
inline constexpr std::string_view kStickSize = "stick_size";
inline constexpr std::string_view kStickSide = "stick_side";
inline constexpr std::string_view kLeftHanded = "left_handed";
inline constexpr std::string_view kUiScale = "ui_scale";
inline constexpr std::string_view kHighContrast = "high_contrast";
inline constexpr std::string_view kMarkerShapes = "marker_shapes";
inline constexpr std::string_view kCaptions = "captions";
inline constexpr std::string_view kReduceMotion = "reduce_motion";
}  // namespace setting

// What a quality level asks of the renderer.
struct QualityLevel {
    std::string_view name;  // "Low", "Medium", "High"
    int shadowMapSize;      // texels along the shadow map's edge; 0: no shadows
    float renderScale;      // the 3D view's fraction of the window
};

class PlayerSettings {
public:
    // Low, medium and high; high is the look the game has always had.
    static const QualityLevel& quality(int level);
    // The quality setting's value that lets the game pick the level for the machine: the default,
    // so nothing is stored until the player picks one (and the player can pick it again).
    static constexpr int kAutomaticQuality = 3;
    // What the quality row shows for `value`: "Low", ..., or "Automatic (High)" with the pick.
    std::string qualityLabel(int value) const;
    // What a setting's row shows for `value` ("90", "150 %", "On", the quality's label).
    std::string valueText(std::string_view key, int value) const;
    // The level automatic quality has picked (High until the machine was measured); not stored.
    int automaticPick() const { return automaticPick_; }
    void setAutomaticPick(int level);
    bool automaticQuality() const;
    // The level in effect: the player's choice, or the automatic pick.
    int effectiveQuality() const;

    // The world's settings (a service); null when none were installed.
    static PlayerSettings* find(World& world);

    // Defaults, not stored anywhere (tests, tools).
    PlayerSettings() = default;
    // Reads every setting from `store`, which then keeps each change. Stored values that do not
    // fit are put right (one log line each, and the good value written back); settings not
    // stored yet take their defaults (one line for all of them, none on a first run).
    PlayerSettings(std::shared_ptr<SettingsStore> store, Log& log);

    int get(std::string_view key) const;
    // Sets a plain setting (brought into its range) and stores it; an unknown key does nothing.
    void set(std::string_view key, int value);

    const ControlMap& controls() const { return controls_; }
    // Moves a control to a key or gamepad button and stores both controls of a swap. Returns the
    // label of the control that gave the key up ("" when it was free), or nullopt when refused.
    std::optional<std::string> assignKey(std::string_view action, Key key);
    std::optional<std::string> assignButton(std::string_view action, GamepadButton button);
    // Every control back on its default key and button (stored).
    void resetControls();

    // Raised by every change, so appliers see one without comparing everything.
    int revision() const { return revision_; }

    static std::string keySetting(std::string_view action) { return "key_" + std::string(action); }
    static std::string buttonSetting(std::string_view action) { return "pad_" + std::string(action); }

private:
    void store(std::string_view key, int value);
    void storeControls(const ControlMap& before);
    void loadControls(Log& log);

    std::shared_ptr<SettingsStore> store_;
    std::vector<int> values_ = defaults();
    ControlMap controls_;
    int revision_ = 0;
    int automaticPick_ = 2;
    static std::vector<int> defaults();
};

}  // namespace iron
