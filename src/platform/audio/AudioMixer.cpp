/*
 * Everything audible passes through frameEnd(), which works on one shared list, `voices_`. It
 * places the listener, then lets each live source have its requests carried out and its voices
 * refreshed, then starts the detached sounds, and last drops voices whose source is lost or whose
 * clip has ended. start() is the one place that adds a voice. Gains are only stored when set and
 * are multiplied in on the way to the output. Without an output, or while paused, requests are
 * drained and no voice is touched.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceList.h"
#include "platform/audio/al/AlOutput.h"
#include "platform/core/Tags.h"

namespace iron {

namespace {

al::VoiceSettings settingsOf(const AudioSource& source, float gain, bool loop) {
    al::VoiceSettings s;
    s.gain = gain;
    s.loop = loop;
    s.spatial = source.spatial;
    s.position = source.transform().position();
    s.minDistance = source.minDistance;
    s.maxDistance = source.maxDistance;
    return s;
}

// The clips are made only once there is an output to play them.
std::shared_ptr<AudioMixer> mixerOn(Log& log, Checked<std::unique_ptr<al::AlOutput>> opened, int sampleRate) {
    // A failed open is not passed on as an error: the caller gets a working silent mixer, so it
    // needs no case of its own for missing sound.
    if (!opened) {
        log.info("audio: " + opened.error() + "; the game plays on without sound");
        return AudioMixer::silent(log);
    }
    std::unique_ptr<al::AlOutput> output = std::move(*opened);
    return std::make_shared<AudioMixer>(log, ClipLibrary::synthesised(sampleRate), std::move(output));
}

}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::openDevice(Log& log) {
    // The device resamples whatever it is given; 44.1 kHz keeps the clips small.
    return mixerOn(log, al::AlOutput::openDevice(), 44100);
}

std::shared_ptr<AudioMixer> AudioMixer::openLoopback(Log& log, int sampleRate) {
    return mixerOn(log, al::AlOutput::openLoopback(sampleRate), sampleRate);
}

std::shared_ptr<AudioMixer> AudioMixer::silent(Log& log) { return std::make_shared<AudioMixer>(log, ClipLibrary{}, nullptr); }

AudioMixer::AudioMixer(Log& log, ClipLibrary clips, std::unique_ptr<al::AlOutput> output)
    : log_(log), clips_(std::move(clips)), output_(std::move(output)) {
    if (!output_) return;
    // names() leaves out the aliases, so each clip is uploaded once; a later play through an alias
    // finds the same ClipData object that was uploaded here.
    for (const std::string& name : clips_.names()) {
        if (!output_->upload(*clips_.find(name))) log_.error("audio: the clip \"" + name + "\" could not be loaded");
    }
}

AudioMixer::~AudioMixer() = default;

int AudioMixer::sampleRate() const { return output_ ? output_->sampleRate() : 0; }

std::vector<float> AudioMixer::renderSamples(int frames) {
    // Stereo takes two floats a frame, so 256 frames give 512 floats; they start at zero, which is
    // the silence returned when nothing is rendered.
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.0f);
    if (output_ && output_->isLoopback()) output_->render(out.data(), frames);
    return out;
}

void AudioMixer::setGains(float master, float music, float effects) {
    master_ = std::clamp(master, 0.0f, 1.0f);
    music_ = std::clamp(music, 0.0f, 1.0f);
    effects_ = std::clamp(effects, 0.0f, 1.0f);
}

void AudioMixer::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (output_) output_->setPaused(paused);
}

void AudioMixer::frameEnd(World& world) {
    AudioSourceList* list = AudioSourceList::find(world);
    // A pause leaves `voices_` as it is, so sources lost and clips ended meanwhile are dealt with
    // in the first frame after resuming.
    if (!output_ || paused_) {
        // Silent: take what was asked so nothing piles up, and play none of it.
        if (list == nullptr) return;
        for (AudioSource* source : list->live()) source->takeNewRequests();
        list->takeDetached();
        return;
    }
    followCamera(world);
    if (list != nullptr) {
        for (AudioSource* source : list->live()) {
            // Requests come before follow(), so a voice started here is refreshed in the same
            // frame and a stopped one is no longer there to update.
            applyRequests(*source);
            follow(*source);
        }
        for (const DetachedSound& d : list->takeDetached()) {
            al::VoiceSettings s;
            s.gain = d.volume;
            s.spatial = d.spatial;
            s.position = d.position;
            s.minDistance = d.minDistance;
            s.maxDistance = d.maxDistance;
            // The empty owner keeps follow() and letGoOfLostSources() away from this voice: its
            // gain and position stay as set here, and only its end or the need for a free voice
            // removes it. It counts as an effect, not music.
            start(d.clip, {}, false, false, s);
        }
    }
    letGoOfLostSources();
    releaseFinished();
}

void AudioMixer::followCamera(World& world) {
    ObjectRef camera = world.findWithTag(kMainCameraTag);
    SceneObject* object = world.get(camera);
    if (object == nullptr) return;  // no camera: the listener stays where it was
    const Transform& t = object->transform();
    output_->setListener(t.position(), t.forward(), t.up());
}

void AudioMixer::applyRequests(AudioSource& source) {
    for (const AudioSource::Request& r : source.takeNewRequests()) {
        switch (r.kind) {
            case AudioSource::Request::Kind::Play:
                // Stopping first keeps a source to one voice of its own, so a second play()
                // restarts the clip instead of doubling it.
                stopOwnVoice(source.handle());
                start(r.clip, source.handle(), true, source.music, settingsOf(source, source.volume, source.loop));
                break;
            case AudioSource::Request::Kind::Stop:
                stopOwnVoice(source.handle());
                break;
            case AudioSource::Request::Kind::PlayOnce:
                // r.volume already holds the source's volume times the scale from when it was
                // asked: 0.5 at scale 0.8 arrives as 0.4, so source.volume must not be applied
                // again.
                start(r.clip, source.handle(), false, source.music, settingsOf(source, r.volume, false));
                break;
        }
    }
}

void AudioMixer::follow(AudioSource& source) {
    const ComponentHandle owner = source.handle();
    for (const Voice& v : voices_) {
        if (!(v.owner == owner)) continue;
        // The source's own clip takes volume and loop changes made after play() (the footsteps
        // are turned down right after they start); a play-once keeps the volume it began with.
        const float group = groupGain(v.music);
        if (v.own) output_->update(v.id, settingsOf(source, source.volume * group, source.loop));
        else output_->update(v.id, settingsOf(source, v.gain * group, false));
    }
}

const ClipData* AudioMixer::clipFor(const AudioClip& clip) {
    if (!clip) return nullptr;
    const ClipData* data = clips_.find(clip.name);
    // insert() reports true only for a name not yet in the set, so a sound asked for every frame
    // is logged once.
    if (data == nullptr && unknownClips_.insert(clip.name).second) {
        log_.info("audio: no clip named \"" + clip.name + "\"; it plays silent");
    }
    return data;
}

void AudioMixer::start(const AudioClip& clip, ComponentHandle owner, bool own, bool music, al::VoiceSettings settings) {
    const ClipData* data = clipFor(clip);
    if (data == nullptr) return;
    Voice voice;
    voice.owner = owner;
    voice.own = own;
    voice.music = music;
    // Kept before the group gain goes in, because follow() multiplies by the current one each
    // frame. With volume 0.5 and group gain 0.4 the output gets 0.2; storing that 0.2 would make
    // the next update 0.08.
    voice.gain = settings.gain;
    settings.gain *= groupGain(music);
    voice.id = output_->start(*data, settings);
    // Id 0 means no voice was started. New voices go to the back and removals keep the order, so
    // the first play-once found is the oldest. Sources' own clips are never pushed out: if they
    // hold every entry, the new sound is dropped.
    if (voice.id == 0) {
        // Every voice is busy: the oldest play-once makes way.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.own; });
        if (oldest == voices_.end()) return;
        output_->stop(oldest->id);
        voices_.erase(oldest);
        voice.id = output_->start(*data, settings);
        if (voice.id == 0) return;
    }
    voices_.push_back(voice);
}

void AudioMixer::stopOwnVoice(const ComponentHandle& owner) {
    // The predicate also stops the voice; erase_if calls it once per element, so each match is
    // stopped exactly once as its entry goes.
    std::erase_if(voices_, [&](const Voice& v) {
        if (!v.own || !(v.owner == owner)) return false;
        output_->stop(v.id);
        return true;
    });
}

void AudioMixer::letGoOfLostSources() {
    // Disabled and destroyed sources are treated alike. A play-once has its handle cleared, so
    // enabling the source again does not make the old sound follow it.
    std::erase_if(voices_, [&](Voice& v) {
        if (v.owner.empty()) return false;
        const Component* source = v.owner.get();
        if (source != nullptr && source->isActiveAndEnabled()) return false;
        if (!v.own) {
            v.owner = {};  // rings out where its source last was
            return false;
        }
        output_->stop(v.id);
        return true;
    });
}

void AudioMixer::releaseFinished() {
    std::erase_if(voices_, [&](const Voice& v) {
        if (output_->playing(v.id)) return false;
        // The id is lost with the entry, so stop() comes first even though the voice has ended.
        output_->stop(v.id);
        return true;
    });
}

AudioMixer& installAudio(World& world, AudioOutput output) {
    std::shared_ptr<AudioMixer> mixer;
    if (output == AudioOutput::Device) {
        mixer = AudioMixer::openDevice(world.log());
    } else {
        mixer = AudioMixer::silent(world.log());
    }
    // Taken before the move empties `mixer`; moving the shared_ptr does not move the object, so
    // the reference holds while the world keeps the system.
    AudioMixer& ref = *mixer;
    world.addSystem(std::move(mixer));
    return ref;
}

}  // namespace iron
