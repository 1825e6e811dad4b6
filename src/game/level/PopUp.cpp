/*
 * Copies the message into the text each time the component is enabled, so a later change to
 * text_to_show appears only at the next enable.
 */
#include "game/level/PopUp.h"
#include "platform/core/World.h"

namespace ironshift {

void PopUp::onEnable() {
    pop_up_panel->setActive(true);
    pop_up_text->text = text_to_show;
}

void PopUp::describe(iron::TypeBuilder<PopUp>& t) {
    using C = PopUp;
    t.name("PopUp")
        .field("pop_up_panel", &C::pop_up_panel)
        .field("text_to_show", &C::text_to_show)
        .field("pop_up_text", &C::pop_up_text);
}

}  // namespace ironshift
