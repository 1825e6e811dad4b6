// Without a sound device: the mixer still takes every request, says once why nothing is heard,
// and the game goes on.

#include "AudioFixture.h"
#include "platform/app/run/WorldBuilder.h"

namespace audiotest {

namespace {

int audioLines(const Log& log) {
    const auto& lines = log.lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("audio: ", 0) == 0; }));
}

TEST(SilentOutput, HeadlessTakesRequestsAndPlaysNothing) {
    TypeRegistry registry;
    registerPlatformTypes(registry);
    World world(registry);
    installEngineSystems(world, {.audio = AudioOutput::Silent});
    AudioMixer& mixer = *world.findSystem<AudioMixer>();
    EXPECT_FALSE(mixer.audible());

    ObjectRef o = world.createObject("Main Camera");
    AudioSource& s = *o->addComponent<AudioSource>();
    s.clip = AudioClip{"level_music"};
    s.loop = true;
    s.play();
    s.playOneShot(AudioClip{"button_click"});
    world.step(1.0f / 60.0f);
    EXPECT_TRUE(s.takeNewRequests().empty()) << "the mixer took them";
    EXPECT_EQ(s.requests().size(), 2u) << "the history stays for tests";
    AudioSource::playClipAtPoint(world, AudioClip{"explosion"}, {});
    world.step(1.0f / 60.0f);
    EXPECT_TRUE(AudioSourceList::of(world).detached().empty()) << "point plays do not pile up";
    EXPECT_EQ(mixer.voiceCount(), 0);
    EXPECT_EQ(mixer.renderSamples(100), Samples(200, 0.0f));
    EXPECT_EQ(audioLines(world.log()), 0) << "silence that was asked for is no news";
    EXPECT_TRUE(world.log().errors().empty());
}

// On a machine with a sound card this plays nothing (no source asks for sound); without one it
// falls back to silence. Either way there is a mixer and at most one line about it.
TEST(SilentOutput, DeviceOutputAlwaysGivesAMixer) {
    TypeRegistry registry;
    registerPlatformTypes(registry);
    World world(registry);
    AudioMixer& mixer = installAudio(world, AudioOutput::Device);
    EXPECT_LE(audioLines(world.log()), 1);
    EXPECT_EQ(audioLines(world.log()) == 1, !mixer.audible());
    world.step(1.0f / 60.0f);
}

// Headless worlds without any mixer keep point plays for tests to read.
TEST(SilentOutput, PointPlaysWaitWithoutAMixer) {
    TypeRegistry registry;
    registerPlatformTypes(registry);
    World world(registry);
    world.services().provide(std::make_shared<AudioSourceList>());
    AudioSource::playClipAtPoint(world, AudioClip{"explosion"}, {1.0f, 2.0f, 3.0f}, 0.5f);
    AudioSource::playClipAtPoint(world, AudioClip{}, {});  // no clip: nothing
    world.step(1.0f / 60.0f);
    const auto& waiting = AudioSourceList::of(world).detached();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].clip.name, "explosion");
    EXPECT_EQ(waiting[0].position, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(waiting[0].spatial);
}

// Every assembled world has its mixer; only a windowed run asks for the sound device.
TEST(SilentOutput, BuiltWorldsHaveAMixer) {
    WorldBuilder built(WorldConfig{});
    const AudioMixer* mixer = built.world().findSystem<AudioMixer>();
    ASSERT_NE(mixer, nullptr);
    EXPECT_FALSE(mixer->audible());

    AppOptions options;
    options.mode = RunMode::Headless;
    EXPECT_EQ(worldConfigFor(options, {}, {}).audio, AudioOutput::Silent);
    options.mode = RunMode::Offscreen;
    EXPECT_EQ(worldConfigFor(options, {}, {}).audio, AudioOutput::Silent);
    options.mode = RunMode::Windowed;
    EXPECT_EQ(worldConfigFor(options, {}, {}).audio, AudioOutput::Device);
}

}  // namespace

}  // namespace audiotest
