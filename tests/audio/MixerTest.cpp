// The mixer heard through the loopback device: what plays, for how long, how loud and from where.

#include "AudioFixture.h"

namespace audiotest {

namespace {

const AudioClip kClick{"button_click"};
const AudioClip kJingle{"level_complete"};
const AudioClip kHum{"level_music"};

TEST_F(AudioTest, NothingPlayingIsSilence) {
    source("idle").clip = kHum;  // a clip set but never played
    const Samples s = frames(30);
    ASSERT_EQ(s.size(), 30u * kFrameSamples * 2);
    EXPECT_EQ(peak(s), 0.0f);
    EXPECT_EQ(mixer->voiceCount(), 0);
}

// A clip that does not loop plays once and ends, whether it is the source's own or played once.
TEST(AudioClipOnce, PlaysToItsEndAndStops) {
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "play()" : "playOneShot()");
        AudioWorld w;
        AudioSource& s = w.source("dialogs");
        if (own) {
            s.clip = kJingle;
            s.play();
        } else {
            s.playOneShot(kJingle);
        }
        const double seconds = w.mixer->clips().find(kJingle.name)->seconds();
        const int frames = static_cast<int>(std::ceil(seconds * 60.0));

        EXPECT_GT(rms(w.frames(10)), 0.01) << "heard at once";
        EXPECT_EQ(w.mixer->voiceCount(), 1);
        w.frames(frames - 10 + 1);
        EXPECT_EQ(w.mixer->voiceCount(), 0) << "the voice is given back when the clip ends";
        EXPECT_EQ(peak(w.frames(60)), 0.0f) << "and nothing is heard after it";
    }
}

TEST_F(AudioTest, ALoopGoesOnUntilStopped) {
    AudioSource& s = source("camera music");
    s.clip = kHum;
    s.loop = true;
    s.play();
    const double loopSeconds = mixer->clips().find(kHum.name)->seconds();
    const Samples first = frames(60);
    frames(static_cast<int>(loopSeconds * 60.0 * 2));  // two more rounds of the clip
    const Samples later = frames(60);
    EXPECT_GT(rms(first), 0.01);
    EXPECT_NEAR(rms(later), rms(first), 0.1 * rms(first)) << "as loud after repeating as at first";
    EXPECT_EQ(mixer->voiceCount(), 1);

    s.stop();
    EXPECT_EQ(peak(frame()), 0.0f) << "stop() silences it in the same frame";
    EXPECT_EQ(mixer->voiceCount(), 0);
}

// The footsteps are turned down right after play(): the playing voice takes the new volume.
TEST_F(AudioTest, VolumeChangedAfterPlayApplies) {
    AudioSource& s = source("robot");
    s.clip = kHum;
    s.loop = true;
    s.play();
    const double full = rms(frames(30));
    s.volume = 0.1f;
    frame();  // the resampler's few samples of history settle
    EXPECT_NEAR(rms(frames(30)) / full, 0.1, 0.02);
}

TEST_F(AudioTest, OneShotsOverlapInsteadOfReplacing) {
    AudioSource& s = source("controls");
    s.playOneShot(kJingle);
    const double one = rms(frames(3));
    AudioWorld twice;
    AudioSource& t = twice.source("controls");
    t.playOneShot(kJingle);
    t.playOneShot(kJingle);
    const double two = rms(twice.frames(3));
    EXPECT_EQ(twice.mixer->voiceCount(), 2);
    EXPECT_NEAR(two / one, 2.0, 0.05) << "two in-phase copies add up";

    // A play-once on top of a source's own loop leaves the loop playing.
    AudioSource& music = source("music");
    music.clip = kHum;
    music.loop = true;
    music.play();
    music.playOneShot(kClick);
    frame();
    EXPECT_EQ(mixer->voiceCount(), 3);
    frames(10);
    EXPECT_EQ(mixer->voiceCount(), 2) << "the click ended, the jingle and the loop go on";
}

// Two sources at different distances from the listener: the nearer is louder, by the ratio of
// the distances beyond minDistance; within it, full volume.
TEST(AudioDistance, NearerIsLouderByInverseDistance) {
    auto heardAt = [](float distance, bool spatial) {
        AudioWorld w;
        AudioSource& s = w.source("truck", {0.0f, 0.0f, distance}, spatial);
        s.clip = kHum;
        s.loop = true;
        s.play();
        w.frame();
        return rms(w.frames(30));
    };
    const double near = heardAt(10.0f, true);
    const double far = heardAt(40.0f, true);
    EXPECT_GT(near, far);
    EXPECT_NEAR(near / far, 4.0, 0.2);
    EXPECT_NEAR(heardAt(2.0f, true), heardAt(5.0f, true), 0.01 * near) << "full volume within minDistance";
    EXPECT_NEAR(heardAt(40.0f, false), heardAt(0.0f, false), 1e-6) << "a plain source ignores distance";
}

TEST(AudioDistance, PointPlaysAreSpatialAndSoftenWithDistance) {
    auto hitAt = [](float distance) {
        AudioWorld w;
        AudioSource::playClipAtPoint(w.world, kJingle, {distance, 0.0f, 0.0f});
        w.frame();
        EXPECT_EQ(w.mixer->voiceCount(), 1);
        return rms(w.frames(10));
    };
    EXPECT_NEAR(hitAt(10.0f) / hitAt(30.0f), 3.0, 0.15);
}

// The listener is the main camera, followed every frame: a sound to the camera's right is louder
// in the right channel until the camera turns round; walking up to a sound makes it louder.
TEST_F(AudioTest, ListenerFollowsTheMainCamera) {
    AudioSource& s = source("traffic", {10.0f, 0.0f, 0.0f}, true);
    s.clip = kHum;
    s.loop = true;
    s.play();
    // Each window is one whole round of the hum, so the windows differ only in where they are heard.
    const int round = static_cast<int>(mixer->clips().find(kHum.name)->seconds() * 60.0);
    frame();
    Samples facingZ = frames(round);
    EXPECT_GT(rms(facingZ, 1), 2.0 * rms(facingZ, 0)) << "to the right of a camera looking along +z";

    camera->transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    frame();
    Samples turned = frames(round);
    EXPECT_GT(rms(turned, 0), 2.0 * rms(turned, 1)) << "on the left once the camera turns round";

    camera->transform().setPosition({8.0f, 0.0f, 0.0f});
    frame();
    EXPECT_NEAR(rms(frames(round)) / rms(turned), 2.0, 0.1) << "full volume from 2 m, half from 10 m";
}

// A click played as its source goes away (a dialog button that reloads the scene) is still
// heard to its end; the source's own loop stops with it.
TEST(AudioSourceGone, PlayOncesRingOutOwnClipStops) {
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        AudioWorld w;
        AudioSource& s = w.source("dialogs");
        s.clip = kHum;
        s.loop = true;
        s.play();
        w.frame();
        s.playOneShot(kJingle);
        if (destroy) w.world.destroy(s.object().ref());
        else s.object().setActive(false);
        const Samples s1 = w.frames(3);
        EXPECT_GT(rms(s1), 0.01) << "the jingle is heard";
        EXPECT_EQ(w.mixer->voiceCount(), 1) << "only the jingle: the loop stopped";
        w.frames(120);
        EXPECT_EQ(w.mixer->voiceCount(), 0);
    }
}

TEST_F(AudioTest, RequestsMadeWhileDisabledAreNotHeardLater) {
    AudioSource& s = source("button");
    frame();
    s.setEnabled(false);
    s.playOneShot(kJingle);
    frame();
    s.setEnabled(true);
    EXPECT_EQ(peak(frames(5)), 0.0f);
    s.playOneShot(kJingle);
    EXPECT_GT(peak(frames(2)), 0.0f) << "a request after enabling plays";
}

TEST_F(AudioTest, UnknownClipIsSilentWithOneLogLine) {
    AudioSource& s = source("typo");
    s.playOneShot(AudioClip{"clik"});
    frame();
    s.playOneShot(AudioClip{"clik"});
    EXPECT_EQ(peak(frames(5)), 0.0f);
    const auto& lines = world.log().lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("\"clik\"") != std::string::npos; }),
        1);
}

TEST(AudioVoices, ManyOneShotsStayWithinTheVoicePoolAndKeepTheLoop) {
    AudioWorld w;
    AudioSource& music = w.source("music");
    music.clip = kHum;
    music.loop = true;
    music.play();
    AudioSource& s = w.source("guns");
    for (int i = 0; i < 50; ++i) s.playOneShot(kJingle);
    w.frame();
    EXPECT_EQ(w.mixer->voiceCount(), 32);
    // The loop survived: once the one-shots are over it is still heard.
    w.frames(120);
    EXPECT_EQ(w.mixer->voiceCount(), 1);
    EXPECT_GT(rms(w.frames(5)), 0.01);
}

}  // namespace

}  // namespace audiotest
