/*
 * Builds the help text from a ControlMap and writes it into the Text on the same object. onEnable
 * writes it unconditionally, and onFrame only when the settings' revision differs from the one
 * last written, so the string is not rebuilt on each frame. Both go through write(), which leaves
 * the Text alone when the world has no player settings.
 */
#include "game/settings/ControlsHelp.h"

#include <cctype>

#include "platform/core/World.h"
#include "platform/input/ControlMap.h"
#include "platform/input/ControlNames.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/Text.h"

namespace ironshift {

namespace {

// A gamepad button named inside a sentence: "right shoulder", but "A".
std::string inSentence(std::string label) {
    // Only a label with a space is lowered, and only its first letter: "Right shoulder" becomes
    // "right shoulder", while a single word keeps its capital.
    if (label.find(' ') != std::string::npos) label[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(label[0])));
    return label;
}

}  // namespace

std::string ControlsHelp::describeControls(const iron::ControlMap& controls) {
    using iron::Key;
    // Both helpers dereference what the map returns, so each id used below must name a control
    // that has a key, and a gamepad button where pad() is used.
    const auto key = [&](std::string_view id) { return iron::keyLabel(*controls.key(id)); };
    const auto pad = [&](std::string_view id) { return inSentence(iron::buttonLabel(*controls.button(id))); };
    // The short form needs all four keys in place. With just one of them moved, all four are
    // spelled out, in the order forward, left, back, right.
    const bool wasd = controls.key("forward") == Key::W && controls.key("left") == Key::A && controls.key("back") == Key::S &&
                      controls.key("right") == Key::D;
    const bool forms = controls.key("robot") == Key::Num1 && controls.key("car") == Key::Num2 && controls.key("bike") == Key::Num3 &&
                       controls.key("helicopter") == Key::Num4 && controls.key("plane") == Key::Num5;
    std::string text = "Keyboard: ";
    text += wasd ? "WASD" : key("forward") + ", " + key("left") + ", " + key("back") + ", " + key("right");
    // The arrows, Esc, the left stick and Start are fixed words here, not looked up in the map.
    text += " or arrows steer, " + key("fire") + " fires a rocket and the weapon (hold to keep firing), " + key("shoot") +
            " fires the weapon alone, " + key("weapon") + " switches weapons, " + key("fly") + " takes off and lands, ";
    text += forms ? "1 to 5" : key("robot") + ", " + key("car") + ", " + key("bike") + ", " + key("helicopter") + ", " + key("plane");
    text += " choose robot, car, bike, helicopter or plane, Esc pauses after your first pause and Resume with the pause button\n";
    text += "Gamepad: left stick steers, " + pad("fire") + " fires like " + key("fire") + ", " + pad("shoot") + " fires the weapon alone, " +
            pad("weapon") + " switches weapons, " + pad("fly") + " takes off and lands, Start as Esc";
    return text;
}

void ControlsHelp::onEnable() { write(); }

void ControlsHelp::onFrame() {
    const iron::PlayerSettings* settings = iron::PlayerSettings::find(world());
    if (settings != nullptr && settings->revision() != revision_) write();
}

void ControlsHelp::write() {
    const iron::PlayerSettings* settings = iron::PlayerSettings::find(world());
    if (settings == nullptr) return;  // the text as authored: the default keys
    // Recorded before the Text is looked for, so an object without one is not tried again on every
    // frame, only at the next change.
    revision_ = settings->revision();
    if (const iron::Ref<iron::Text> text = getComponent<iron::Text>()) text->text = describeControls(settings->controls());
}

void ControlsHelp::describe(iron::TypeBuilder<ControlsHelp>& t) { t.name("ControlsHelp").state("revision", &ControlsHelp::revision_); }

}  // namespace ironshift
