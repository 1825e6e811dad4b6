#pragma once
// An audio source: a clip, loop and volume, and the play, stop and play-once requests. The source
// records what it was asked to do; the world's mixer (AudioMixer) turns that into sound, so
// headless runs and tests read the same requests a windowed run hears.

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"

namespace iron {

class AudioSource : public Component {
public:
    AudioClip clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnLoad = false;
    // Heard from where the object stands, softer with distance; otherwise heard as if at the
    // listener (dialog clicks, the player's own footsteps).
    bool spatial = false;
    // Within minDistance a spatial source is heard at full volume, beyond it at
    // minDistance / distance, and no softer than at maxDistance.
    float minDistance = 5.0f;
    float maxDistance = 500.0f;
    // Heard in the music group (the player's music volume), not with the effects.
    bool music = false;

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

    // Plays `sound` once at a point of the world, spatial, whatever object is there or goes away.
    static void playClipAtPoint(World& world, const AudioClip& sound, glm::vec3 position, float volume = 1.0f);

    // Everything asked of this source, oldest first.
    const std::vector<Request>& requests() const { return requests_; }
    // How many times `sound` was played once.
    int oneShotCount(const AudioClip& sound) const;
    // The requests made since the mixer last took them (the history above keeps them all).
    std::span<const Request> takeNewRequests();

    void onLoad();
    void onEnable();
    void onDisable();
    static void describe(TypeBuilder<AudioSource>& t);

private:
    friend class AudioSourceList;

    std::vector<Request> requests_;
    std::size_t taken_ = 0;
    bool playing_ = false;
    bool listed_ = false;
    bool wasDisabled_ = false;
};

}  // namespace iron
