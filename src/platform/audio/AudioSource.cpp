#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSourceList.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/World.h"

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

void AudioSource::playClipAtPoint(World& world, const AudioClip& sound, glm::vec3 position, float volume) {
    if (!sound) return;
    DetachedSound detached;
    detached.clip = sound;
    detached.volume = volume;
    detached.position = position;
    AudioSourceList::of(world).addDetached(std::move(detached));
}

int AudioSource::oneShotCount(const AudioClip& sound) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) {
        return r.kind == Request::Kind::PlayOnce && r.clip == sound;
    }));
}

std::span<const AudioSource::Request> AudioSource::takeNewRequests() {
    std::span<const Request> fresh(requests_.data() + taken_, requests_.size() - taken_);
    taken_ = requests_.size();
    return fresh;
}

void AudioSource::onLoad() {
    if (playOnLoad && clip) play();
}

void AudioSource::onEnable() {
    // What was asked of the source while it was off is not heard later (a disabled source is
    // silent); requests made before its first enable (playOnLoad) are.
    if (wasDisabled_) taken_ = requests_.size();
    AudioSourceList::of(world()).add(*this);
}

void AudioSource::onDisable() {
    wasDisabled_ = true;
    // The source's own clip ends with it, but a click played just before (a button that closes
    // its dialog or changes the scene) rings out where the source stood.
    AudioSourceList* list = AudioSourceList::find(world());
    if (list == nullptr) return;
    const glm::vec3 at = transform().position();
    for (const Request& r : takeNewRequests()) {
        if (r.kind != Request::Kind::PlayOnce || !r.clip) continue;
        list->addDetached({r.clip, r.volume, spatial, at, minDistance, maxDistance});
    }
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.name("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnLoad", &AudioSource::playOnLoad)
        .field("spatial", &AudioSource::spatial)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("music", &AudioSource::music)
        .state("playing", &AudioSource::playing_)
        .computed("requestCount", [](const AudioSource& a) { return static_cast<int>(a.requests_.size()); });
}

void registerAudioTypes(TypeRegistry& registry) { registry.add<AudioSource>(); }

}  // namespace iron
