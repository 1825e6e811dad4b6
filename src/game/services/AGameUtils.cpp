/*
 * Opens the two store pages and requests a feedback mail through services of the world passed in.
 * The four mail strings are shared statics registered by name; SendFeedbackMail reads them at the
 * time of the call, so changes made before it are used.
 */
#include "game/services/AGameUtils.h"

#include "platform/core/World.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/sdk/MailComposer.h"

namespace ironshift {

std::string AGameUtils::PRODUCT_NAME;
std::string AGameUtils::PACKAGE_NAME{AGameUtils::kApplicationId};
std::string AGameUtils::EMAIL_VERSION = "1.0";
std::string AGameUtils::EMAIL_ID;

void AGameUtils::rateUsLink(iron::World& world) { world.services().get<iron::LinkOpener>().open(kRateUsLink); }

void AGameUtils::moreAppsLink(iron::World& world) { world.services().get<iron::LinkOpener>().open(kMoreAppsLink); }

void AGameUtils::SendFeedbackMail(iron::World& world) {
    world.services().get<iron::MailComposer>().sendEmail(PRODUCT_NAME, PACKAGE_NAME, EMAIL_VERSION, EMAIL_ID);
}

// The values here repeat the initialisers above. Change both together, or a reset would leave
// other strings than a program start does.
void AGameUtils::resetStatics() {
    PRODUCT_NAME.clear();
    PACKAGE_NAME = kApplicationId;
    EMAIL_VERSION = "1.0";
    EMAIL_ID.clear();
}

void AGameUtils::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic("AGameUtils", "PRODUCT_NAME", &PRODUCT_NAME);
    registry.addStatic("AGameUtils", "PACKAGE_NAME", &PACKAGE_NAME);
    registry.addStatic("AGameUtils", "EMAIL_VERSION", &EMAIL_VERSION);
    registry.addStatic("AGameUtils", "EMAIL_ID", &EMAIL_ID);
    registry.addStaticReset(&AGameUtils::resetStatics);
}

}  // namespace ironshift
