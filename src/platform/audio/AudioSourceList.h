#pragma once
// The world's audio sources, kept as weak handles so the mixer walks only what may sound, and the
// sounds that belong to no live source any more: clips played at a point, and clips a source
// played once just before it was disabled or destroyed (a button's click as the scene changes).

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.h"

namespace iron {

class AudioSource;

// A sound played once that no source carries: it stays where it began until it ends.
struct DetachedSound {
    AudioClip clip;
    float volume = 1.0f;
    bool spatial = true;
    glm::vec3 position{0.0f};
    float minDistance = 5.0f;
    float maxDistance = 500.0f;
};

class AudioSourceList : public System {
public:
    // The world's list (installed with the engine's systems).
    static AudioSourceList& of(World& world);
    // The world's list, or nullptr in a world without the engine's systems.
    static AudioSourceList* find(const World& world);

    // Adds a source once (a second add while it is listed does nothing).
    void add(AudioSource& source);
    // The listed sources that are active and enabled now; the rest drop out.
    std::vector<AudioSource*> live();

    void addDetached(DetachedSound sound) { detached_.push_back(std::move(sound)); }
    // Detached sounds not yet taken by a mixer (headless runs keep them for tests to read).
    const std::vector<DetachedSound>& detached() const { return detached_; }
    // Hands the detached sounds to the mixer and forgets them.
    std::vector<DetachedSound> takeDetached();

private:
    std::vector<ComponentHandle> sources_;
    std::vector<DetachedSound> detached_;
};

}  // namespace iron
