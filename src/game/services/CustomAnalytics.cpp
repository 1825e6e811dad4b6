/*
 * Builds event names from level data and sends them through the world's Analytics service, with
 * log lines beside them. The event operations and the consent lookup run their work inside
 * guarded, which turns an exception into a log line, so the caller carries on as usual. In each
 * event operation the send comes before the line that reports the event, so a failed send leaves
 * the error line in its place. The consent value is the one piece of state kept between calls.
 */
#include "game/services/CustomAnalytics.h"

#include <algorithm>
#include <exception>

#include "game/menus/Progress.h"
#include "platform/core/World.h"
#include "platform/sdk/Analytics.h"
#include "platform/storage/SettingsStore.h"

namespace ironshift {

int CustomAnalytics::ConsentValue = -1;

namespace {

// Runs one facade operation: whatever goes wrong ends it with one log line, never in the caller.
template <class F>
void guarded(iron::World& world, F&& operation) {
    try {
        operation();
    } catch (const std::exception& e) {
        world.log().info(std::string("Analytics: Error in Analytics: ") + e.what());
    } catch (...) {
        // Catches thrown values that are not derived from std::exception and so have no what()
        // text to log.
        world.log().info("Analytics: Error in Analytics: unknown error");
    }
}

// Stamps the event with the world's current time. An exception from here must pass through to
// guarded, so this is called inside its operation.
void send(iron::World& world, const std::string& eventName) {
    world.services().get<iron::Analytics>().logEvent(eventName, world.time().time);
}

// Takes the text by value, so the caller's string keeps its spaces: "The City 1" comes back as
// "The_City_1".
std::string underscored(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

}  // namespace

void CustomAnalytics::logLevelStarted(iron::World& world, const std::string& level, const std::string& levelNo) {
    guarded(world, [&] {
        // Written before the send, so the level is in the log even when the send throws.
        world.log().info("level  " + level);
        send(world, "level_started_" + level + "_" + levelNo);
        world.log().info("Analytics: level_started" + level + "_" + levelNo);
        world.log().info("Analytics: logLevelStarted:" + level + ":" + levelNo);
    });
}

void CustomAnalytics::logNotificationOpened(iron::World& world, const std::string& level) {
    guarded(world, [&] {
        world.log().info("level  " + level);
        send(world, "Open_" + level);
        world.log().info("Analytics: Open_" + level);
    });
}

void CustomAnalytics::logLevelStarted(iron::World& world, const std::string& /*worldName*/, const std::string& level,
                                      const std::string& levelNo) {
    guarded(world, [&] {
        const std::string l = underscored(level);
        // With level "The City 1" and levelNo "3" this sends "level_started_The_City_1_3"; the
        // overload without a world name would send "level_started_The City 1_3". Only the level is
        // converted, levelNo goes in as given.
        send(world, "level_started_" + l + "_" + levelNo);
        world.log().info("Analytics: level_started" + l + "_" + levelNo);
    });
}

void CustomAnalytics::logLevelFailed(iron::World& world, const std::string& level, const std::string& levelNo) {
    guarded(world, [&] {
        const std::string l = underscored(level);
        send(world, "level_failed_" + l + "_" + levelNo);
        world.log().info("Analytics: level_failed_" + l + "_" + levelNo);
    });
}

void CustomAnalytics::logLevelFailed(iron::World& world, const std::string& worldName, const std::string& level,
                                     const std::string& levelNo) {
    guarded(world, [&] {
        const std::string l = underscored(level);
        send(world, "level_failed_" + l + "_" + levelNo);
        world.log().info("Analytics: level_failed_" + l + "_" + levelNo);
        // The world name appears in this log line alone and is not part of the event sent.
        world.log().info("Analytics: logLevelFailed:" + worldName + ":" + l + ":" + levelNo);
    });
}

void CustomAnalytics::logLevelCompleted(iron::World& world, const std::string& level, const std::string& levelNo) {
    guarded(world, [&] {
        const std::string l = underscored(level);
        send(world, "level_completed_" + l + "_" + levelNo);
        world.log().info("Analytics: level_completed_" + l + "_" + levelNo);
    });
}

void CustomAnalytics::logLevelCompleted(iron::World& world, const std::string& /*worldName*/, const std::string& level,
                                        const std::string& levelNo) {
    // Needs no guarded of its own, as the overload called here already has one.
    logLevelCompleted(world, level, levelNo);
}

void CustomAnalytics::logDesignEvent(iron::World& world, const std::string& eventName) {
    guarded(world, [&] {
        const std::string name = underscored(eventName);
        send(world, name);
        world.log().info("Analytics: " + name);
    });
}

int CustomAnalytics::getConsentValue(iron::World& world) {
    guarded(world, [&] {
        // The starting value -1 makes the first call read the store. A stored 1 is read again on
        // each call, while a stored 2 stays cached until the reset.
        if (ConsentValue <= 1) ConsentValue = world.services().get<iron::SettingsStore>().getInt(Progress::kConsentValue);
    });
    // If the read throws, the cache is unchanged and the previous value is returned, which is -1
    // when nothing has been read yet.
    return ConsentValue;
}

// Going back to -1 also makes the next getConsentValue read the settings again.
void CustomAnalytics::resetStatics() { ConsentValue = -1; }

void CustomAnalytics::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic("CustomAnalytics", "ConsentValue", &ConsentValue);
    registry.addStaticReset(&CustomAnalytics::resetStatics);
}

}  // namespace ironshift
