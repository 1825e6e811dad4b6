#include "game/settings/TouchHelp.h"

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace ironshift {

void TouchHelp::onEnable() { show(); }

void TouchHelp::onFrame() { show(); }

void TouchHelp::show() {
    const iron::Ref<iron::Text> text = getComponent<iron::Text>();
    if (!text) return;
    const bool touch = world().input().usingTouch();
    // Whatever else writes the keys' text (the current bindings) keeps it; only the touch text is ours.
    if (!captured_ || text->text != kTouchText) {
        authored_ = text->text;
        captured_ = true;
    }
    const std::string& wanted = touch ? std::string(kTouchText) : authored_;
    if (text->text != wanted) text->text = wanted;
}

void TouchHelp::describe(iron::TypeBuilder<TouchHelp>& t) { t.name("TouchHelp"); }

}  // namespace ironshift
