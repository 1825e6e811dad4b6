/*
 * Swaps between the policy panel and the button that opens it: opening shows the text and its
 * closing button and hides the opening button, and closing does the reverse. Neither handler runs
 * at start, so the scene sets the first state.
 */
#include "game/menus/privacypolicy.h"
#include "platform/core/World.h"

namespace ironshift {

void privacypolicy::OnPrivacyButtonClicked() {
    scrollview->setActive(true);
    crossbt->setActive(true);
    privacyButton->setActive(false);
}

void privacypolicy::OnExitButtonClicked() {
    scrollview->setActive(false);
    crossbt->setActive(false);
    privacyButton->setActive(true);
}

void privacypolicy::describe(iron::TypeBuilder<privacypolicy>& t) {
    using C = privacypolicy;
    t.name("privacypolicy")
        .field("scrollview", &C::scrollview)
        .field("crossbt", &C::crossbt)
        .field("privacyButton", &C::privacyButton)
        .method("OnPrivacyButtonClicked", &C::OnPrivacyButtonClicked)
        .method("OnExitButtonClicked", &C::OnExitButtonClicked);
}

}  // namespace ironshift
