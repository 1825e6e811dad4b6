#pragma once
// The mixer: a System that, at the end of every frame, turns what the world's audio sources were
// asked (AudioSource requests, clip, loop, volume, position) into voices of an OpenAL Soft
// output, and puts the listener where the main camera is (the object tagged "MainCamera").
//
// - A source's own clip (play / stop) is one voice that follows the source: its volume, loop and
//   position are read every frame; it stops when the source is stopped, disabled or destroyed.
// - Each play-once is a voice of its own (overlapping plays overlap). It follows its source while
//   the source lives and rings out where the source stood when it goes away, so a button's click
//   survives the scene change it causes. AudioSource::playClipAtPoint is such a sound from the start.
// - Spatial sources are heard from where they are, at full volume within minDistance and at
//   minDistance / distance beyond it (no softer than at maxDistance); the rest are heard at the
//   listener.
// - The player's volumes: a master gain over everything and a gain for each group (music: the
//   sources marked `music`; effects: every other sound). A change is heard from the next frame on,
//   by every sound that follows its source (a play-once already ringing out alone keeps its gain).
// - Paused (the window lost focus or was minimised), every voice holds where it is and goes on
//   from there when resumed; requests made meanwhile are taken and dropped.
// - Without a sound device the mixer is silent: it still takes every request (so nothing piles up
//   and the game runs the same) and says once why nothing is heard.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "platform/core/World.h"

namespace iron {

class AudioSource;
struct DetachedSound;
namespace al {
class AlOutput;
struct VoiceSettings;
}  // namespace al

// Where a run's sound goes.
enum class AudioOutput {
    Device,  // the system's default sound device (silent, with one log line, when none opens)
    Silent,  // nowhere: headless runs
};

class AudioMixer : public System {
public:
    // The synthesised clips on the default sound device, or a silent mixer and one log line when
    // none opens (the clips are only made once a device is there).
    static std::shared_ptr<AudioMixer> openDevice(Log& log);
    // The synthesised clips at `sampleRate`, mixed only when asked (renderSamples) through OpenAL
    // Soft's loopback device: for tests and recording. Silent, with one log line, where loopback
    // is missing.
    static std::shared_ptr<AudioMixer> openLoopback(Log& log, int sampleRate = 44100);
    // A mixer that takes every request and plays nothing; it makes no clips, so a headless world
    // costs nothing for its sound.
    static std::shared_ptr<AudioMixer> silent(Log& log);

    // Plays `clips` on `output`; a null output is silent.
    AudioMixer(Log& log, ClipLibrary clips, std::unique_ptr<al::AlOutput> output);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // False for a silent mixer.
    bool audible() const { return output_ != nullptr; }
    // Loopback mixers: the next `frames` sample frames as stereo floats (left, right, ...);
    // others return silence of that length.
    std::vector<float> renderSamples(int frames);
    // The output's sample rate (0 for a silent mixer).
    int sampleRate() const;
    // Voices sounding now: sources' own clips, play-onces and sounds played at a point (always 0
    // on a silent mixer).
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    const ClipLibrary& clips() const { return clips_; }

    // The player's volumes, each 0 (silent) to 1 (as authored); values outside are clamped.
    void setGains(float master, float music, float effects);
    float masterGain() const { return master_; }
    float musicGain() const { return music_; }
    float effectsGain() const { return effects_; }
    // Holds every voice (true) or lets them go on (false).
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    void frameEnd(World& world) override;

private:
    struct Voice {
        unsigned id = 0;        // the output's voice
        ComponentHandle owner;  // the source it follows; empty once it rings out alone
        bool own = false;       // the source's own clip, not a play-once
        float gain = 1.0f;      // a play-once keeps the volume it began with
        bool music = false;     // in the music group
    };

    void applyRequests(AudioSource& source);
    void follow(AudioSource& source);
    void start(const AudioClip& clip, ComponentHandle owner, bool own, bool music, al::VoiceSettings settings);
    float groupGain(bool music) const { return master_ * (music ? music_ : effects_); }
    void stopOwnVoice(const ComponentHandle& owner);
    void letGoOfLostSources();
    void releaseFinished();
    void followCamera(World& world);
    const ClipData* clipFor(const AudioClip& clip);

    Log& log_;
    ClipLibrary clips_;
    std::unique_ptr<al::AlOutput> output_;
    std::vector<Voice> voices_;
    std::set<std::string, std::less<>> unknownClips_;
    float master_ = 1.0f, music_ = 1.0f, effects_ = 1.0f;
    bool paused_ = false;
};

// Creates the world's mixer for a run and adds it to the world's systems: the synthesised clips
// on the default sound device, or silent. Silent is quiet when asked for (headless runs, test
// worlds) and one log line where no device opens. WorldBuilder calls this once per world.
AudioMixer& installAudio(World& world, AudioOutput output);

}  // namespace iron
