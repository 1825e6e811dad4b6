#pragma once
// Opens and closes the privacy-policy panel.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class privacypolicy : public iron::Component {
public:
    iron::ObjectRef scrollview;     // the scrolling policy text
    iron::ObjectRef crossbt;        // the button that closes it
    iron::ObjectRef privacyButton;  // the button that opens it

    void OnPrivacyButtonClicked();
    void OnExitButtonClicked();

    static void describe(iron::TypeBuilder<privacypolicy>& t);
};

}  // namespace ironshift
