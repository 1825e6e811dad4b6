#pragma once
// Store links and the feedback mail. The links are fixed; opening one hands it to the world's
// iron::LinkOpener service and nothing is reported back.

#include <string>
#include <string_view>

#include "platform/core/TypeRegistry.h"

namespace iron {
class World;
}

namespace ironshift {

class AGameUtils {
public:
    AGameUtils() = delete;

    // The game's own page in the app store.
    static constexpr std::string_view kRateUsLink = "https://play.google.com/store/apps/details?id=com.ironshift.game";
    // The developer's page in the app store.
    static constexpr std::string_view kMoreAppsLink = "https://play.google.com/store/apps/developer?id=Ironshift+Games";
    // The application's identifier.
    static constexpr std::string_view kApplicationId = "com.ironshift.game";

    // Strings of the feedback mail.
    static std::string PRODUCT_NAME;
    static std::string PACKAGE_NAME;
    static std::string EMAIL_VERSION;
    static std::string EMAIL_ID;

    // Opens the game's store page.
    static void rateUsLink(iron::World& world);
    // Opens the developer's store page.
    static void moreAppsLink(iron::World& world);
    // Asks the mail-composer plug-in (the world's iron::MailComposer) for a feedback mail.
    static void SendFeedbackMail(iron::World& world);
    // Kept for the screens that call them; they do nothing.
    static void initAnalytics() {}
    static void LogAnalyticEvent(const std::string& /*eventMessage*/) {}

    // Restores the program-start strings.
    static void resetStatics();
    // Makes the strings reachable as "AGameUtils"."PRODUCT_NAME" and so on.
    static void registerStatics(iron::TypeRegistry& registry);
};

}  // namespace ironshift
