#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioTypes.h"

namespace iron {

void AudioSource::play() {
    playing_ = true;
    requests_.push_back({Request::Kind::Play, clip, volume});
}

void AudioSource::stop() {
    playing_ = false;
    requests_.push_back({Request::Kind::Stop, clip, volume});
}

void AudioSource::playOneShot(const AudioClip& sound, float volumeScale) {
    requests_.push_back({Request::Kind::PlayOnce, sound, volume * volumeScale});
}

int AudioSource::oneShotCount(const AudioClip& sound) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) {
        return r.kind == Request::Kind::PlayOnce && r.clip == sound;
    }));
}

void AudioSource::onLoad() {
    if (playOnLoad && clip) play();
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.name("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnLoad", &AudioSource::playOnLoad)
        .state("playing", &AudioSource::playing_)
        .computed("requestCount", [](const AudioSource& a) { return static_cast<int>(a.requests_.size()); });
}

void registerAudioTypes(TypeRegistry& registry) { registry.add<AudioSource>(); }

}  // namespace iron
