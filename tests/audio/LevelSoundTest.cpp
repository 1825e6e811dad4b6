// The level scene as shipped, heard through the loopback device: the names its components give
// their clips find sounds, the main camera's loop plays from the start, and the dialogs play on
// the main camera's source.

#include "AudioFixture.h"
#include "game/GameTypes.h"
#include "platform/app/run/WorldBuilder.h"

namespace audiotest {

namespace {

TEST(LevelSound, DialogSoundsAndTheCameraLoopAreHeard) {
    WorldConfig config;
    config.registerGame = ironshift::registerGameTypes;
    config.assetDir = IRONSHIFT_ASSET_DIR;
    WorldBuilder built(config);
    World& world = built.world();
    // Takes the place of the builder's silent mixer.
    world.addSystem(AudioMixer::openLoopback(world.log(), kRate));
    AudioMixer& mixer = *world.findSystem<AudioMixer>();
    ASSERT_TRUE(mixer.audible());
    ASSERT_TRUE(built.loadScene("The City 1"));
    auto frames = [&](int n) {
        Samples all;
        for (int i = 0; i < n; ++i) {
            world.step(1.0f / 60.0f);
            Samples one = mixer.renderSamples(kFrameSamples);
            all.insert(all.end(), one.begin(), one.end());
        }
        return all;
    };
    // The level's music starts with the level, not only after a pause and Resume.
    const AudioSource& music = *world.findWithTag("MainCamera")->getComponent<AudioSource>();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_GT(rms(frames(60)), 0.005) << "the camera's loop from the first frames";
    const int fromTheStart = mixer.voiceCount();
    EXPECT_GE(fromTheStart, 1);

    Component* dialogs = world.findWithTag("MainCamera")->findComponent("GameDialogs_KR38").get();
    ASSERT_NE(dialogs, nullptr);
    ASSERT_TRUE(world.callMethod(*dialogs, "Btn_Resume"));
    frames(1);
    EXPECT_GE(mixer.voiceCount(), 2) << "the click and the camera's loop";
    frames(30);
    const int looping = mixer.voiceCount();
    EXPECT_EQ(looping, fromTheStart) << "Resume restarts the loop rather than laying a second one over it";
    EXPECT_GT(rms(frames(120)), 0.005) << "the camera's loop goes on";

    ASSERT_TRUE(world.callMethod(*dialogs, "Dia_Success"));
    frames(1);
    EXPECT_EQ(mixer.voiceCount(), looping + 1) << "the success jingle on top";

    const auto& lines = world.log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("audio: ", 0) == 0; }), 0)
        << "every clip the level names has a sound";
}

}  // namespace

}  // namespace audiotest
