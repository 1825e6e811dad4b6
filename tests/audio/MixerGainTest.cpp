// The player's volumes and the pause on lost focus, heard through the loopback device.

#include "AudioFixture.h"

namespace audiotest {

namespace {

const AudioClip kHum{"level_music"};

// A looping source already sounding; `music` puts it in the music group.
AudioSource& loopOn(AudioWorld& w, const std::string& name, bool music) {
    AudioSource& s = w.source(name);
    s.clip = kHum;
    s.loop = true;
    s.music = music;
    s.play();
    return s;
}

// The loudness of one group at a given setting, against full volume, while the sound plays on:
// the change is heard within a frame and scales the output linearly.
TEST_F(AudioTest, GainsScaleWhatIsHeardAtOnce) {
    struct Case {
        const char* what;
        bool music;
        float master, musicGain, effects;
        double expected;  // fraction of full loudness
    };
    const Case cases[] = {
        {"effects at 20", false, 1.0f, 1.0f, 0.2f, 0.2},
        {"music at 20 leaves effects", false, 1.0f, 0.2f, 1.0f, 1.0},
        {"music at 50", true, 1.0f, 0.5f, 1.0f, 0.5},
        {"effects at 20 leaves music", true, 1.0f, 1.0f, 0.2f, 1.0},
        {"master at 50 over effects at 50", false, 0.5f, 1.0f, 0.5f, 0.25},
        {"master at 0", true, 0.0f, 1.0f, 1.0f, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioWorld w;
        loopOn(w, "source", c.music);
        const double full = rms(w.frames(30));
        ASSERT_GT(full, 0.01);
        w.mixer->setGains(c.master, c.musicGain, c.effects);
        w.frame();  // the resampler's few samples of history settle
        EXPECT_NEAR(rms(w.frames(30)) / full, c.expected, 0.02);
    }
}

TEST_F(AudioTest, GainsOutsideTheRangeAreClamped) {
    mixer->setGains(2.0f, -1.0f, 0.5f);
    EXPECT_EQ(mixer->masterGain(), 1.0f);
    EXPECT_EQ(mixer->musicGain(), 0.0f);
    EXPECT_EQ(mixer->effectsGain(), 0.5f);
}

// A sound started after the change is heard at the new gain from its first frame.
TEST_F(AudioTest, ANewSoundStartsAtTheGroupsGain) {
    AudioWorld reference;
    loopOn(reference, "ref", false);
    const double full = rms(reference.frames(20));
    mixer->setGains(1.0f, 1.0f, 0.2f);
    loopOn(*this, "late", false);
    EXPECT_NEAR(rms(frames(20)) / full, 0.2, 0.02);
}

// Losing focus holds the sound; coming back goes on from where it was, and nothing asked of
// the sources meanwhile piles up.
TEST_F(AudioTest, PausedIsSilentAndResumes) {
    AudioSource& s = loopOn(*this, "music", true);
    const double before = rms(frames(20));
    mixer->setPaused(true);
    EXPECT_EQ(peak(frames(20)), 0.0f);
    s.playOneShot(AudioClip{"button_click"});
    frame();
    EXPECT_EQ(mixer->voiceCount(), 1) << "the click asked for while paused is dropped";
    mixer->setPaused(false);
    frame();
    EXPECT_NEAR(rms(frames(20)), before, 0.1 * before);
}

}  // namespace

}  // namespace audiotest
