#pragma once
// Shows a fixed message panel every time it is enabled. It never hides the panel itself.

#include <string>

#include "platform/core/ComponentKit.h"
#include "platform/ui/Text.h"

namespace ironshift {

class PopUp : public iron::Component {
public:
    iron::ObjectRef pop_up_panel;       // the panel to show
    std::string text_to_show;           // the message
    iron::Ref<iron::Text> pop_up_text;  // where the message is written

    void onEnable();

    static void describe(iron::TypeBuilder<PopUp>& t);
};

}  // namespace ironshift
