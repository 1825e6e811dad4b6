// A long headless run of the level scene, logging every line the game writes (verbose): the demo pilot steers, fires and takes the dialogs'
// buttons as a player would, and on top of it the forms are switched, taken off and landed every
// few seconds and the level is left every minute by Restart, Next or Home in turn. Every scene
// that loads must come back with the same live objects, timed routines and pending delayed calls
// as the first time it loaded, no error line may be written, the memory the game holds must come
// back to what it held the first time, and resident memory must stay within 10% of the most it
// took in the first third of the run (those levels pay for what is made once: sounds, physics
// caches, and the pools that the most rockets and wrecks at once fill; a leak keeps growing).
//
// Under the address sanitizer freed memory waits in its quarantine and every byte has shadow, so
// memory says nothing there: that build checks the counts and the error lines only.
//
// Game minutes: IRONSHIFT_SOAK_MINUTES (default 5, the CI run); the long soak is 30:
//   IRONSHIFT_SOAK_MINUTES=30 build/release/tests/test_soak

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/GameTypes.h"
#include "game/demo/DemoPilot.h"
#include "game/state/GlobalScripts.h"
#include "platform/app/host/DataFolder.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/script/ScenarioRunner.h"
#include "platform/storage/SettingsStore.h"

namespace soaktest {
namespace {

using namespace iron;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeaningful = false;
#else
constexpr bool kMemoryIsMeaningful = true;
#endif

constexpr int kFramesPerSecond = 60;
constexpr const char* kLevelScene = "The City 1";
// Frames after a load before its numbers are read: the start handlers have run by then.
constexpr int kSettleFrames = 3;
// Seconds in a level before it is left by Restart, Next or Home.
constexpr int kLevelSeconds = 30;

double soakMinutes() {
    const char* text = std::getenv("IRONSHIFT_SOAK_MINUTES");
    if (text == nullptr || *text == '\0') return 5.0;
    char* end = nullptr;
    const double minutes = std::strtod(text, &end);
    return end != text && minutes > 0.0 ? minutes : 5.0;
}

// Anonymous resident memory (RssAnon): what the program itself holds. The whole resident set
// also counts pages of the program's own file, which grow as code that has not run before runs
// for the first time (a dialog, a menu), and say nothing about what the game keeps.
long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("RssAnon:", 0) == 0) return std::strtol(line.c_str() + 8, nullptr, 10);
    }
    return 0;
}

// Bytes the program holds from the allocator: what a leak or an unbounded list would grow.
std::size_t heldKb() {
    const struct mallinfo2 m = mallinfo2();
    return (m.uordblks + m.hblkhd) / 1024;
}

struct Counts {
    std::size_t objects = 0;
    std::size_t routines = 0;
    std::size_t delayedCalls = 0;
    bool operator==(const Counts&) const = default;
};

std::string describe(const Counts& c) {
    return std::to_string(c.objects) + " objects, " + std::to_string(c.routines) + " routines, " +
           std::to_string(c.delayedCalls) + " delayed calls";
}

// What a player does in the level between two loads, one every few seconds, in turn.
const std::vector<std::string> kLevelActions = {
    "press /Canvas/GameControls/CarButton",   "press /Canvas/GameControls/FlyButton",
    "press /Canvas/GameControls/LandButton",  "press /Canvas/GameControls/HelicopterButton",
    "press /Canvas/GameControls/FlyButton",   "press /Canvas/GameControls/LandButton",
    "press /Canvas/GameControls/RobotButton", "press /Canvas/GameControls/BikeButton",
    "press /Canvas/GameControls/FlyButton",   "press /Canvas/GameControls/LandButton",
    "press /Canvas/GameControls/PlaneButton", "press /Canvas/GameControls/RobotButton",
    "press /Canvas/GameControls/FireButton",
};
// How the level is left each minute, in turn.
const std::vector<std::string> kLeaving = {
    "call tag:MainCamera GameDialogs_KR38 Btn_Restart",
    "call tag:MainCamera GameDialogs_KR38 Btn_Next",
    "call tag:MainCamera GameDialogs_KR38 Btn_Main",
};

// The objects of the house ads' placeholder widgets ("HouseAd Interstitial" and the like, roots
// or inside the object an ad sits on), with everything under them.
std::size_t houseAdObjects(const World& world) {
    std::size_t n = 0;
    const std::vector<ObjectRef> roots = world.roots();
    std::vector<ObjectRef> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        const ObjectRef o = stack.back();
        stack.pop_back();
        if (!o) continue;
        if (o->name().starts_with("HouseAd ")) {
            std::vector<ObjectRef> inside{o};
            while (!inside.empty()) {
                const ObjectRef i = inside.back();
                inside.pop_back();
                ++n;
                for (const ObjectRef& c : i->transform().children()) inside.push_back(c);
            }
            continue;
        }
        for (const ObjectRef& c : o->transform().children()) stack.push_back(c);
    }
    return n;
}

TEST(Soak, RepeatedLoadsComeBackToTheSameNumbersWithoutErrorsOrGrowth) {
    Checked<DataFolder> data = DataFolder::temporary();
    ASSERT_TRUE(data) << data.error();
    WorldConfig config;
    config.registerGame = ironshift::registerGameTypes;
    config.seed = 7;
    config.assetDir = IRONSHIFT_ASSET_DIR;
    config.dataDir = data->path();
    // Every line the game writes, the per-frame ones too, goes to ironshift.log: the log's memory
    // and its file must stay bounded all the same (the world's own keep limit, the file's bound).
    config.verboseLog = true;
    WorldBuilder built(config);
    World& world = built.world();
    // Errors are counted as they are written.
    std::vector<std::string> errors;
    world.log().addSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    ironshift::startDemo(world);
    ScenarioRunner runner(world, ScenarioOptions{"soak", {}, {}, {}, {}, {}});
    ASSERT_TRUE(built.loadScene(kLevelScene));

    const long totalFrames = static_cast<long>(soakMinutes() * 60.0 * kFramesPerSecond);
    struct Seen {
        Counts counts;
        std::size_t heldKb = 0;
    };
    std::map<std::tuple<std::string, int, int>, Seen> firstSeen;
    long firstResident = 0, largestResident = 0;
    int loads = 0, checkedLoads = 0, lineNumber = 0;
    std::size_t nextAction = 0, nextLeaving = 0;
    long sceneFrames = 0;
    ObjectRef sceneMarker;  // an object of the loaded scene: null once the scene is replaced
    std::vector<std::string> mismatches;

    for (long frame = 0; frame < totalFrames; ++frame) {
        if (sceneMarker.get() == nullptr) {
            sceneMarker = world.findWithTag("MainCamera");
            sceneFrames = 0;
            ++loads;
        }
        ++sceneFrames;
        const bool inLevel = world.activeSceneName() == kLevelScene;
        if (sceneFrames == kSettleFrames) {
            // A full-screen ad's placeholder widgets come and go with the ad service's own pacing
            // (which depends on the way the menus were walked), so they are not the scene's.
            const Counts now{world.objectCount() - houseAdObjects(world), world.runningRoutines(), world.pendingDelayedCalls()};
            const auto key = std::make_tuple(world.activeSceneName(), inLevel ? ironshift::GlobalScripts::CurrLevelIndex : -1,
                                             world.services().get<SettingsStore>().getInt("LevelNum"));
            const std::string name = std::get<0>(key) + " level " + std::to_string(std::get<1>(key)) + " (load " +
                                     std::to_string(loads) + ")";
            const std::size_t held = heldKb();
            auto [seen, first] = firstSeen.emplace(key, Seen{now, held});
            if (!first && !(seen->second.counts == now) && mismatches.size() < 10) {
                mismatches.push_back(name + ": " + describe(now) + ", the first time " + describe(seen->second.counts));
            }
            if (kMemoryIsMeaningful && !first && held > seen->second.heldKb + seen->second.heldKb / 10 && mismatches.size() < 10) {
                mismatches.push_back(name + ": holds " + std::to_string(held) + " kB, the first time " +
                                     std::to_string(seen->second.heldKb) + " kB");
            }
            const long resident = residentKb();
            if (loads >= 2 && frame < totalFrames / 3) firstResident = std::max(firstResident, resident);
            if (loads >= 2) largestResident = std::max(largestResident, resident);
            std::printf("%s: %s, holds %zu kB, resident %ld kB\n", name.c_str(), describe(now).c_str(), held,
                        resident);
            ++checkedLoads;
        }
        if (inLevel && sceneFrames % (4 * kFramesPerSecond) == 0) {
            runner.runLine(++lineNumber, kLevelActions[nextAction++ % kLevelActions.size()]);
        }
        if (inLevel && sceneFrames % (kLevelSeconds * kFramesPerSecond) == 0) {
            runner.runLine(++lineNumber, kLeaving[nextLeaving++ % kLeaving.size()]);
            // Next past the last level has nowhere to go; the soak plays the ten levels round.
            if (ironshift::GlobalScripts::CurrLevelIndex > 9) ironshift::GlobalScripts::CurrLevelIndex = 0;
        }
        // The pilot walks the menus back to a level by itself; a minute is the most it may take.
        if (!inLevel && sceneFrames == 60 * kFramesPerSecond) built.loadScene(kLevelScene);
        world.step(1.0f / kFramesPerSecond);
    }

    std::string errorText;
    for (std::size_t i = 0; i < errors.size() && i < 10; ++i) errorText += errors[i] + "\n";
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first:\n" << errorText;
    std::string mismatchText;
    for (const std::string& m : mismatches) mismatchText += m + "\n";
    EXPECT_TRUE(mismatches.empty()) << mismatchText;
    EXPECT_GE(loads, 4) << "the soak must go through several loads";
    if (kMemoryIsMeaningful) {
        EXPECT_LE(largestResident, firstResident + firstResident / 10)
            << "resident memory grew from " << firstResident << " kB in the first levels to " << largestResident << " kB";
    }
    std::uintmax_t logBytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data->path())) {
        if (entry.path().filename().string().rfind("ironshift.log", 0) == 0) logBytes += entry.file_size();
    }
    EXPECT_LE(logBytes, 4u * 4u * 1024u * 1024u + 4096u) << "the log files together stay within their bound";
    EXPECT_LE(world.log().lines().size(), kLogKeepLimit);
    RecordProperty("loads", loads);
    RecordProperty("log_bytes", static_cast<int>(logBytes));
    RecordProperty("first_resident_kb", static_cast<int>(firstResident));
    RecordProperty("largest_resident_kb", static_cast<int>(largestResident));
    std::printf("soak: %.1f game minutes, %d loads (%d checked, %zu kinds), resident at most %ld kB in the first third, %ld kB in all\n",
                soakMinutes(), loads, checkedLoads, firstSeen.size(), firstResident, largestResident);
}

}  // namespace
}  // namespace soaktest
