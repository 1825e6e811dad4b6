#pragma once
// A world whose mixer renders through OpenAL Soft's loopback device: each simulated frame steps
// the world by 1/60 s and mixes exactly the samples that frame lasts, so nothing waits on a clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/PlatformTypes.h"
#include "platform/app/run/EngineSystems.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceList.h"
#include "platform/core/World.h"

namespace audiotest {

using namespace iron;

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;  // 735 sample frames per simulated frame

// Interleaved stereo floats: left, right, left, ...
using Samples = std::vector<float>;

// Root mean square of one channel (0 left, 1 right) or of both (-1).
inline double rms(const Samples& s, int channel = -1) {
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (channel >= 0 && static_cast<int>(i % 2) != channel) continue;
        sum += static_cast<double>(s[i]) * s[i];
        ++n;
    }
    return n == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(n));
}

inline float peak(const Samples& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

class AudioWorld {
public:
    AudioWorld() {
        registerPlatformTypes(registry);
        installEngineSystems(world);
        std::shared_ptr<AudioMixer> m = AudioMixer::openLoopback(world.log(), kRate);
        mixer = m.get();
        world.addSystem(std::move(m));
        camera = world.createObject("Main Camera");
        camera->setTag("MainCamera");
    }

    // A source on an object of its own at `position`.
    AudioSource& source(const std::string& name, glm::vec3 position = {}, bool spatial = false) {
        ObjectRef o = world.createObject(name);
        o->transform().setPosition(position);
        AudioSource& s = *o->addComponent<AudioSource>();
        s.spatial = spatial;
        return s;
    }

    // One simulated frame and the sound it made.
    Samples frame() {
        world.step(1.0f / 60.0f);
        return mixer->renderSamples(kFrameSamples);
    }
    // `count` frames, their sound one after the other.
    Samples frames(int count) {
        Samples all;
        for (int i = 0; i < count; ++i) {
            Samples one = frame();
            all.insert(all.end(), one.begin(), one.end());
        }
        return all;
    }

    TypeRegistry registry;
    World world{registry};
    AudioMixer* mixer = nullptr;
    ObjectRef camera;
};

class AudioTest : public ::testing::Test, public AudioWorld {
protected:
    void SetUp() override { ASSERT_TRUE(mixer->audible()) << "OpenAL Soft's loopback device did not open"; }
};

}  // namespace audiotest
