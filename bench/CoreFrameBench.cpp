// The core's costs: one frame (World::step with a fixed dt) and finding objects by tag.
//
// What the numbers should show:
//  - Frame/AllHandlers: every object carries a component with an onFrame handler; the frame costs
//    about the same per handler at 1,000 and 10,000 objects (ns/handler).
//  - Frame/FewHandlers: the same number of objects, but only 1 in 10 carries a handler and every
//    object carries two components without handlers. The frame must cost what the handler-bearing
//    components cost: its ns/handler matches AllHandlers, and FewHandlers/10000 costs about what
//    AllHandlers/1000 does (both run 1,000 handlers).
//  - Frame/NoHandlers: components without handlers cost a frame nothing.
//  - FindAllWithTag / FindWithTag: 16 tagged objects among 1k, 10k and 100k; the time per lookup
//    stays flat as the scene grows (ns/lookup), so ns/scene_obj falls tenfold per step.
//  - ScanForTag: the same search by walking every object, for contrast: it grows with the scene.
//  - UnloadScene: unloading 1k, 10k and 100k objects costs the same per object (ns/scene_obj).
//
// The counters are printed as a table (see kLegend below); `make bench` runs this program.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace {

using namespace iron;

// A component with an onFrame handler doing a little work.
class Spinner : public Component {
public:
    float speed = 90.0f;
    float angle = 0.0f;

    void onFrame() {
        angle += speed * time().deltaTime;
        if (angle >= 360.0f) angle -= 360.0f;
    }

    static void describe(TypeBuilder<Spinner>& t) {
        t.name("BenchSpinner").field("speed", &Spinner::speed).state("angle", &Spinner::angle);
    }
};

// Components with editor values and no handler at all.
class Passive : public Component {
public:
    int hitPoints = 300;
    float radius = 2.0f;
    static void describe(TypeBuilder<Passive>& t) {
        t.name("BenchPassive").field("hitPoints", &Passive::hitPoints).field("radius", &Passive::radius);
    }
};

class Marker : public Component {
public:
    std::string label = "marker";
    static void describe(TypeBuilder<Marker>& t) { t.name("BenchMarker").field("label", &Marker::label); }
};

const TypeRegistry& registry() {
    static TypeRegistry types;  // worlds point into it: registered once, never copied
    static const bool registered = [] {
        types.add<Spinner>();
        types.add<Passive>();
        types.add<Marker>();
        return true;
    }();
    (void)registered;
    return types;
}

constexpr float kDt = 1.0f / 60.0f;

// Builds `objects` objects; every `handlerEvery`-th carries a Spinner (0: none), and when
// `passive` is set every object carries a Passive and a Marker. Returns the handler count.
int buildScene(World& world, int objects, int handlerEvery, bool passive) {
    int handlers = 0;
    for (int i = 0; i < objects; ++i) {
        ObjectRef o = world.createObject("obj" + std::to_string(i));
        SceneObject* so = world.get(o);
        if (passive) {
            so->addComponent<Passive>();
            so->addComponent<Marker>();
        }
        if (handlerEvery > 0 && i % handlerEvery == 0) {
            so->addComponent<Spinner>();
            ++handlers;
        }
    }
    world.step(kDt);  // starts run here, outside the measured frames
    return handlers;
}

void runFrames(benchmark::State& state, int handlerEvery, bool passive) {
    const int objects = static_cast<int>(state.range(0));
    World world(registry());
    const int handlers = buildScene(world, objects, handlerEvery, passive);
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.step(kDt);
    }
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    double perFrame = ns / static_cast<double>(state.iterations());
    state.counters["objects"] = objects;
    state.counters["handlers"] = handlers;
    state.counters["ns/handler"] = handlers > 0 ? perFrame / handlers : 0.0;
    benchmark::DoNotOptimize(world.time().frameCount);
}

void Frame_AllHandlers(benchmark::State& state) { runFrames(state, 1, false); }
void Frame_FewHandlers(benchmark::State& state) { runFrames(state, 10, true); }
void Frame_NoHandlers(benchmark::State& state) { runFrames(state, 0, true); }

// Fixed counts: each run builds its scene once. Left to find its own count, Google Benchmark calls
// a function again and again with more iterations, building a scene of up to 100,000 objects
// each time, and the setup, not the figure, took minutes.
constexpr int kFrames = 3000;

BENCHMARK(Frame_AllHandlers)->ArgName("objects")->Arg(1000)->Arg(10000)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame_FewHandlers)->ArgName("objects")->Arg(1000)->Arg(10000)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame_NoHandlers)->ArgName("objects")->Arg(1000)->Arg(10000)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// --- Finding by tag -------------------------------------------------------------------------------

constexpr int kTagged = 16;

// `objects` objects of which kTagged (spread through the scene) carry "Enemy"; the others carry a
// mix of other tags, so the index holds several lists.
struct TagScene {
    World world{registry()};
    std::vector<ObjectRef> all;

    explicit TagScene(int objects) {
        static const char* const others[] = {"Untagged", "TrafficCar", "tank", "Player"};
        const int spacing = objects / kTagged;
        all.reserve(static_cast<std::size_t>(objects));
        for (int i = 0; i < objects; ++i) {
            ObjectRef o = world.createObject("obj" + std::to_string(i));
            world.get(o)->setTag(i % spacing == spacing / 2 ? "Enemy" : others[i % 4]);
            all.push_back(o);
        }
        world.step(kDt);
    }
};

void reportLookup(benchmark::State& state, double ns, int objects, std::size_t found) {
    double perLookup = ns / static_cast<double>(state.iterations());
    state.counters["objects"] = objects;
    state.counters["found"] = static_cast<double>(found);
    state.counters["ns/lookup"] = perLookup;
    state.counters["ns/found"] = found > 0 ? perLookup / static_cast<double>(found) : 0.0;
    state.counters["ns/scene_obj"] = perLookup / objects;
    state.SetComplexityN(objects);
}

void FindAllWithTag(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    TagScene scene(objects);
    std::size_t found = 0;
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto refs = scene.world.findAllWithTag("Enemy");
        found = refs.size();
        benchmark::DoNotOptimize(refs.data());
    }
    reportLookup(state, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count(), objects,
                 found);
}

void FindWithTag(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    TagScene scene(objects);
    std::size_t found = 0;
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ObjectRef r = scene.world.findWithTag("Enemy");
        found = r.get() != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(r);
    }
    reportLookup(state, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count(), objects,
                 found);
}

// For contrast: what a lookup without the tag index costs (every object's tag compared).
void ScanForTag(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    TagScene scene(objects);
    std::size_t found = 0;
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::vector<ObjectRef> refs;
        for (const ObjectRef& r : scene.all) {
            const SceneObject* o = scene.world.get(r);
            if (o != nullptr && o->activeInHierarchy() && o->tag() == "Enemy") refs.push_back(r);
        }
        found = refs.size();
        benchmark::DoNotOptimize(refs.data());
    }
    reportLookup(state, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count(), objects,
                 found);
}

// Lookups through the index take well under a microsecond; the scan up to a millisecond.
constexpr int kLookups = 200000;
constexpr int kScans = 500;

BENCHMARK(FindAllWithTag)->ArgName("objects")->RangeMultiplier(10)->Range(1000, 100000)->Iterations(kLookups)->Complexity();
BENCHMARK(FindWithTag)->ArgName("objects")->RangeMultiplier(10)->Range(1000, 100000)->Iterations(kLookups)->Complexity();
BENCHMARK(ScanForTag)->ArgName("objects")->RangeMultiplier(10)->Range(1000, 100000)->Iterations(kScans)->Complexity()->Unit(benchmark::kMicrosecond);

// Unloading a scene: every object's disable and destroy handlers and its slot freed; the time
// per object stays flat as the scene grows (ns/scene_obj).
void UnloadScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<TagScene>(objects);
        state.ResumeTiming();
        scene->world.unloadScene();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["ns/scene_obj"] =
        benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(UnloadScene)->ArgName("objects")->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

constexpr const char* kLegend = R"(Counters:
  objects       scene objects in the world
  handlers      onFrame handlers run per frame (Frame_*)
  ns/handler    frame time / handlers; AllHandlers and FewHandlers should match
  found         objects a lookup returned (16 tagged "Enemy" in every scene)
  ns/lookup     time of one lookup; flat across scene sizes for the tag index
  ns/found      lookup time per object found
  ns/scene_obj  lookup time / scene objects; falls as the scene grows when the lookup is flat
  (k = x1000, m = /1000, u = /1000000 in the counter columns)
)";

int main(int argc, char** argv) {
    std::fputs(kLegend, stderr);
    // Counters as columns unless the caller chose otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string tabular = "--benchmark_counters_tabular=true";
    bool chosen = false;
    for (int i = 1; i < argc; ++i) chosen = chosen || std::string(argv[i]).rfind("--benchmark_counters_tabular", 0) == 0;
    if (!chosen) args.insert(args.begin() + 1, tabular.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
