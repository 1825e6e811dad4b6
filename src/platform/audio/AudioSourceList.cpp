/*
 * Collects the sources that may sound and the sounds without one, for the mixer to fetch each
 * frame. A source's `listed_` flag mirrors its place here: add() sets it and live() clears it,
 * which refuses duplicates without a search.
 */
#include "platform/audio/AudioSourceList.h"

#include "platform/audio/AudioSource.h"

namespace iron {

AudioSourceList& AudioSourceList::of(World& world) { return world.services().get<AudioSourceList>(); }

AudioSourceList* AudioSourceList::find(const World& world) { return world.findSystem<AudioSourceList>(); }

void AudioSourceList::add(AudioSource& source) {
    if (source.listed_) return;
    source.listed_ = true;
    sources_.push_back(source.handle());
}

std::vector<AudioSource*> AudioSourceList::live() {
    std::vector<AudioSource*> out;
    out.reserve(sources_.size());
    std::size_t kept = 0;
    for (const ComponentHandle& h : sources_) {
        auto* s = static_cast<AudioSource*>(h.get());
        if (s == nullptr) continue;  // destroyed
        if (!s->isActiveAndEnabled()) {
            s->listed_ = false;  // enabling it again lists it anew
            continue;
        }
        out.push_back(s);
        // Compacts in place while reading: `kept` never passes the read position. If the second of
        // three drops out, the third moves to index 1.
        sources_[kept++] = h;
    }
    sources_.resize(kept);
    return out;
}

std::vector<DetachedSound> AudioSourceList::takeDetached() {
    std::vector<DetachedSound> out;
    out.swap(detached_);
    return out;
}

}  // namespace iron
