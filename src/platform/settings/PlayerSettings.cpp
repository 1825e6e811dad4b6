/*
 * Keeps the player's choices as integers in a vector parallel to settingRows(), so row i of the
 * table and entry i of the vector belong together. Construction lays the stored values over the
 * defaults, mends those that do not fit, then replays stored control bindings onto the ControlMap.
 * Later changes go to memory first, raise the revision and then reach the store. The automatic
 * quality pick sits beside these values and is resolved by effectiveQuality().
 */
#include "platform/settings/PlayerSettings.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/storage/SettingsStore.h"

namespace iron {

const QualityLevel& PlayerSettings::quality(int level) {
    // High is the renderer's own default look; each step down halves the shadow map and draws
    // the 3D view smaller, for slow machines and phones.
    static const QualityLevel levels[] = {
        {"Low", 0, 0.5f},
        {"Medium", 512, 0.75f},
        {"High", 1024, 1.0f},
    };
    // Clamping turns the automatic value 3 into High here, whatever the pick, so callers resolve
    // it through effectiveQuality() first.
    return levels[std::clamp(level, 0, 2)];
}

std::string PlayerSettings::qualityLabel(int value) const {
    if (value == kAutomaticQuality) return "Automatic (" + std::string(quality(automaticPick_).name) + ")";
    return std::string(quality(value).name);
}

std::string PlayerSettings::valueText(std::string_view key, int value) const {
    // Quality is handled before the table because its row knows nothing of the pick: it would show
    // plain "Automatic" where qualityLabel(3) shows "Automatic (Medium)" for a pick of 1.
    if (key == setting::kQuality) return qualityLabel(value);
    const SettingRow* row = findSettingRow(key);
    return row == nullptr ? std::to_string(value) : row->valueText(value);
}

void PlayerSettings::setAutomaticPick(int level) {
    level = std::clamp(level, 0, 2);
    // Repeating the same pick leaves the revision alone; a new pick raises it even while the
    // player's own level is in effect.
    if (level == automaticPick_) return;
    automaticPick_ = level;
    ++revision_;  // not stored: the appliers and the settings screen follow it all the same
}

bool PlayerSettings::automaticQuality() const { return get(setting::kQuality) == kAutomaticQuality; }

int PlayerSettings::effectiveQuality() const { return automaticQuality() ? automaticPick_ : get(setting::kQuality); }

PlayerSettings* PlayerSettings::find(World& world) { return world.services().find<PlayerSettings>(); }

std::vector<int> PlayerSettings::defaults() {
    std::vector<int> values;
    for (const SettingRow& s : settingRows()) values.push_back(s.fallback);
    return values;
}

// values_ already holds the defaults from its member initializer, so a null store can return at
// once and a missing key only has to be counted.
PlayerSettings::PlayerSettings(std::shared_ptr<SettingsStore> store, Log& log) : store_(std::move(store)) {
    if (!store_) return;
    int missing = 0;
    const auto& all = settingRows();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const SettingRow& s = all[i];
        if (!store_->hasKey(s.key)) {
            ++missing;
            continue;
        }
        const int stored = store_->getInt(s.key);
        if (stored >= s.min && stored <= s.max) {
            values_[i] = stored;
            continue;
        }
        // A slider goes to the nearer end, a choice or toggle to its default: ui_scale 170 becomes
        // 150, stick_side 5 becomes 0.
        values_[i] = s.clamps() ? std::clamp(stored, s.min, s.max) : s.fallback;
        log.info("settings: \"" + std::string(s.key) + "\" is " + std::to_string(stored) + ", outside " + std::to_string(s.min) +
                 " to " + std::to_string(s.max) + "; " + std::to_string(values_[i]) + " is used");
        store_->setInt(s.key, values_[i]);
    }
    // None stored is a first run, nothing to say; some missing among stored ones is worth a line.
    if (missing > 0 && missing < static_cast<int>(all.size())) {
        log.info("settings: " + std::to_string(missing) + " not stored yet; their defaults apply");
    }
    loadControls(log);
}

// Uses store_ without a check, so it must run only after the constructor has ruled out a null
// store.
void PlayerSettings::loadControls(Log& log) {
    // Stored keys are applied as moves, in the screen's order: a pair stored by hand on one key
    // cannot leave a control without one (the later move swaps).
    for (const ControlAction& a : ControlMap::actions()) {
        const std::string keyKey = keySetting(a.id);
        if (store_->hasKey(keyKey)) {
            const int stored = store_->getInt(keyKey);
            // The bounds are tested before the cast, so assignable() only sees values inside the
            // enumeration. Zero is refused for a key, while the button test below lets it through
            // to assignable().
            const bool fits = stored > 0 && stored < static_cast<int>(Key::Count) && ControlMap::assignable(static_cast<Key>(stored));
            if (fits) {
                controls_.assignKey(a.id, static_cast<Key>(stored));
            } else {
                log.info("settings: \"" + keyKey + "\" is " + std::to_string(stored) + ", not a key a control can have; \"" +
                         std::string(keyName(a.key)) + "\" is used");
                store_->setInt(keyKey, static_cast<int>(a.key));
            }
        }
        // The button fallback below dereferences a.button, so an action without a default button
        // must stop here.
        if (!a.button) continue;
        const std::string buttonName = buttonSetting(a.id);
        if (!store_->hasKey(buttonName)) continue;
        const int stored = store_->getInt(buttonName);
        const bool fits = stored >= 0 && stored < static_cast<int>(GamepadButton::Count) &&
                          ControlMap::assignable(static_cast<GamepadButton>(stored));
        if (fits) {
            controls_.assignButton(a.id, static_cast<GamepadButton>(stored));
        } else {
            log.info("settings: \"" + buttonName + "\" is " + std::to_string(stored) + ", not a button a control can have; \"" +
                     std::string(gamepadButtonName(*a.button)) + "\" is used");
            store_->setInt(buttonName, static_cast<int>(*a.button));
        }
    }
}

int PlayerSettings::get(std::string_view key) const {
    const auto& all = settingRows();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].key == key) return values_[i];
    }
    // An unknown key reads as 0, which a caller cannot tell from a setting that really is 0.
    return 0;
}

void PlayerSettings::set(std::string_view key, int value) {
    const auto& all = settingRows();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].key != key) continue;
        // Every kind of widget is clamped here, unlike at loading: stick_side 5 becomes 1, not the
        // default 0.
        const int v = std::clamp(value, all[i].min, all[i].max);
        // Compared after clamping, so asking for 120 on a volume already at 100 causes no write
        // and no new revision.
        if (v == values_[i]) return;
        values_[i] = v;
        ++revision_;
        store(key, v);
        return;
    }
}

void PlayerSettings::store(std::string_view key, int value) {
    if (store_) store_->setInt(key, value);
}

void PlayerSettings::storeControls(const ControlMap& before) {
    // Only what moved: each write is a transaction of its own on the disk.
    for (const ControlAction& a : ControlMap::actions()) {
        // A swap changes two actions; comparing each with the copy taken before the move finds
        // both.
        if (controls_.key(a.id) != before.key(a.id)) store(keySetting(a.id), static_cast<int>(*controls_.key(a.id)));
        const auto b = controls_.button(a.id);
        if (b && b != before.button(a.id)) store(buttonSetting(a.id), static_cast<int>(*b));
    }
}

namespace {
std::string labelOf(const std::string& id) {
    const ControlAction* a = ControlMap::find(id);
    return a == nullptr ? std::string{} : std::string(a->label);
}
}  // namespace

std::optional<std::string> PlayerSettings::assignKey(std::string_view action, Key key) {
    // The copy must be taken before the move, since storeControls() finds what to write by
    // comparing with it.
    const ControlMap before = controls_;
    std::optional<std::string> swapped = controls_.assignKey(action, key);
    if (!swapped) return std::nullopt;
    // An accepted move that leaves the control on the same key raises no revision and writes
    // nothing.
    if (controls_.key(action) != before.key(action)) {
        ++revision_;
        storeControls(before);
    }
    return labelOf(*swapped);
}

std::optional<std::string> PlayerSettings::assignButton(std::string_view action, GamepadButton button) {
    const ControlMap before = controls_;
    std::optional<std::string> swapped = controls_.assignButton(action, button);
    if (!swapped) return std::nullopt;
    // As with keys, only a real change of button counts as a revision and is stored.
    if (controls_.button(action) != before.button(action)) {
        ++revision_;
        storeControls(before);
    }
    return labelOf(*swapped);
}

void PlayerSettings::resetControls() {
    const ControlMap before = controls_;
    controls_.resetToDefaults();
    // Raised even when the controls were at their defaults already; storeControls() still writes
    // only the bindings that differ.
    ++revision_;
    storeControls(before);
}

}  // namespace iron
