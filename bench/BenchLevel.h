#pragma once
// What the level benchmarks share: a runtime on the shipped assets with its data in a scratch
// folder, the level scene set up for one level index, frame-time statistics, the process's peak
// resident memory, and the per-frame times written where the bench report picks them up.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/state/GlobalScripts.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/ui/Button.h"

namespace benchlevel {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kLastLevel = 9;  // Level 10: the most targets and both enemy groups
inline const char* const kLevelScene = "The City 1";

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// A world as the program builds it, quiet on stderr, with settings and log in a scratch folder.
inline std::unique_ptr<iron::WorldBuilder> makeRuntime(const std::string& folder) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("ironshift-bench-" + folder);
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    iron::WorldConfig config;
    config.assetDir = IRONSHIFT_ASSET_DIR;
    config.dataDir = data;
    config.registerGame = ironshift::registerGameTypes;
    return std::make_unique<iron::WorldBuilder>(config);
}

// Loads the level scene for `levelIndex` the way a level button does (the index first).
inline bool loadLevel(iron::WorldBuilder& runtime, int levelIndex = kLastLevel) {
    ironshift::GlobalScripts::CurrLevelIndex = levelIndex;
    return runtime.loadScene(kLevelScene);
}

// Presses the mission dialog's Start, as a player does: the timer runs and the level is in play.
inline bool startLevel(iron::World& world) {
    const iron::ObjectRef button = world.findByPath("/Canvas/DialogMission/StartButton");
    iron::SceneObject* o = world.get(button);
    if (o == nullptr) return false;
    const auto start = o->getComponent<iron::Button>();
    return start && start->press();
}

// Presses the button object named `name`, as a player does; false when there is none.
inline bool pressButton(iron::World& world, const char* name) {
    iron::SceneObject* o = world.get(world.find(name));
    if (o == nullptr) return false;
    const auto button = o->getComponent<iron::Button>();
    return button && button->press();
}

// Order statistics of frame times in milliseconds.
struct FrameStats {
    double median = 0.0, p95 = 0.0, p99 = 0.0, max = 0.0, mean = 0.0;
};

inline FrameStats statsOf(std::vector<double> ms) {
    FrameStats s;
    if (ms.empty()) return s;
    double sum = 0.0;
    for (double v : ms) sum += v;
    s.mean = sum / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double p) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
    };
    s.median = at(0.5);
    s.p95 = at(0.95);
    s.p99 = at(0.99);
    s.max = ms.back();
    return s;
}

// The process's peak resident set so far, in MB.
inline double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

// CPU time the whole process has used so far, every thread (the GL driver's too), in ms. Unlike
// wall time it does not grow when other work on the machine takes the cores.
inline double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Writes one time per line (frame order) to $IRONSHIFT_BENCH_OUT/<name>.frames.csv, when set.
inline void writeFrameTimes(const std::string& name, const std::vector<double>& ms) {
    const char* dir = std::getenv("IRONSHIFT_BENCH_OUT");
    if (dir == nullptr || *dir == '\0') return;
    std::filesystem::create_directories(dir);
    std::ofstream out(std::filesystem::path(dir) / (name + ".frames.csv"));
    out << "frame,ms\n";
    for (std::size_t i = 0; i < ms.size(); ++i) out << i << ',' << ms[i] << '\n';
}

}  // namespace benchlevel
