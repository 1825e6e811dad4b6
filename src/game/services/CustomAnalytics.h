#pragma once
// The analytics facade. The game never talks to the analytics SDK directly: these operations
// build the event name, send it to the world's iron::Analytics service and write diagnostic lines.
// No analytics failure reaches the caller: each operation catches every error and writes
// "Analytics: Error in Analytics: <error>" to the log.
//
// The operations are static (any screen may call them) and take the world whose services and
// log they use.

#include <string>

#include "platform/core/TypeRegistry.h"

namespace iron {
class World;
}

namespace ironshift {

class CustomAnalytics {
public:
    CustomAnalytics() = delete;

    // The operation the whole game uses: sends "level_started_<level>_<levelNo>" with both
    // arguments as given (spaces stay spaces).
    static void logLevelStarted(iron::World& world, const std::string& level, const std::string& levelNo);
    // Push-notification opened: sends "Open_<level>".
    static void logNotificationOpened(iron::World& world, const std::string& level);

    // Operations the game does not call. Each replaces the spaces of its level (or event name)
    // by "_" before use; the world name takes no part in the event name.
    static void logLevelStarted(iron::World& world, const std::string& worldName, const std::string& level,
                                const std::string& levelNo);
    static void logLevelFailed(iron::World& world, const std::string& level, const std::string& levelNo);
    static void logLevelFailed(iron::World& world, const std::string& worldName, const std::string& level,
                               const std::string& levelNo);
    static void logLevelCompleted(iron::World& world, const std::string& level, const std::string& levelNo);
    static void logLevelCompleted(iron::World& world, const std::string& worldName, const std::string& level,
                                  const std::string& levelNo);
    static void logDesignEvent(iron::World& world, const std::string& eventName);

    // The consent value: read from the settings key "ConsentValue" while the cached value is 1 or
    // less, so a stored value above 1 is read once per run and then kept.
    static int getConsentValue(iron::World& world);

    // Restores the program-start value of the cache (-1).
    static void resetStatics();
    // Makes the cache reachable as "CustomAnalytics"."ConsentValue".
    static void registerStatics(iron::TypeRegistry& registry);

private:
    static int ConsentValue;
};

}  // namespace ironshift
