// The sound's costs: making the game's clips at start-up, and one frame of the mixer with many
// sources sounding at once.
//
// What the numbers should show:
//  - SynthesiseClips: the eight clips at 44.1 kHz, made once when a windowed run opens its sound
//    device; it adds to start-up (aim: well under 50 ms).
//  - MixerFrame/N: N spatial sources looping the hum around the listener, plus a play-once every
//    frame (clicks, shots): World::step (the mixer's frame end: requests, positions, listener)
//    and OpenAL Soft mixing the frame's 735 samples through the loopback device. The cost per
//    source stays flat from 4 to 32 sources (time/source).

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/PlatformTypes.h"
#include "platform/app/run/EngineSystems.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/World.h"

namespace {

using namespace iron;

void SynthesiseClips(benchmark::State& state) {
    for (auto _ : state) {
        ClipLibrary clips = ClipLibrary::synthesised(44100);
        benchmark::DoNotOptimize(clips);
    }
}
BENCHMARK(SynthesiseClips)->Unit(benchmark::kMillisecond);

void MixerFrame(benchmark::State& state) {
    const int sources = static_cast<int>(state.range(0));
    TypeRegistry registry;
    registerPlatformTypes(registry);
    World world(registry);
    installEngineSystems(world);
    std::shared_ptr<AudioMixer> mixer = AudioMixer::openLoopback(world.log(), 44100);
    if (!mixer->audible()) {
        state.SkipWithError("no loopback device");
        return;
    }
    world.addSystem(mixer);
    world.createObject("Main Camera")->setTag("MainCamera");
    AudioSource* shooter = nullptr;
    for (int i = 0; i < sources; ++i) {
        ObjectRef o = world.createObject("car " + std::to_string(i));
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(sources);
        o->transform().setPosition({20.0f * std::cos(angle), 0.0f, 20.0f * std::sin(angle)});
        AudioSource& s = *o->addComponent<AudioSource>();
        s.spatial = true;
        s.clip = AudioClip{"engine_hum"};
        s.loop = true;
        s.play();
        shooter = &s;
    }
    for (auto _ : state) {
        shooter->playOneShot(AudioClip{"click"});
        world.step(1.0f / 60.0f);
        std::vector<float> samples = mixer->renderSamples(735);
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["sources"] = sources;
    state.counters["time/source"] = benchmark::Counter(
        static_cast<double>(sources), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(MixerFrame)->Arg(4)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
