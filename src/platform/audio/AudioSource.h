#pragma once
// An audio source: a clip, loop and volume, and the play, stop and play-once requests. Headless
// runs record what the source was asked to do; the runtime's mixer turns it into sound.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.h"

namespace iron {

class AudioSource : public Component {
public:
    AudioClip clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnLoad = false;

    // One request, as the source received it.
    struct Request {
        enum class Kind { Play, Stop, PlayOnce } kind;
        AudioClip clip;
        float volume;
    };

    // Starts the source's own clip from the beginning.
    void play();
    // Stops the source's own clip (sounds played once run out on their own).
    void stop();
    // Plays a clip once on top of whatever plays, at volume x scale.
    void playOneShot(const AudioClip& sound, float volumeScale = 1.0f);
    // True between play() and stop() (a clip that does not loop is taken as playing until stopped).
    bool isPlaying() const { return playing_; }
    void setClip(AudioClip c) { clip = std::move(c); }

    // Everything asked of this source, oldest first.
    const std::vector<Request>& requests() const { return requests_; }
    // How many times `sound` was played once.
    int oneShotCount(const AudioClip& sound) const;

    void onLoad();
    static void describe(TypeBuilder<AudioSource>& t);

private:
    std::vector<Request> requests_;
    bool playing_ = false;
};

}  // namespace iron
