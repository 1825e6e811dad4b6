/*
 * Plays uploaded clips through OpenAL sources, either on the system's sound device or into a
 * buffer the caller passes. An opener builds the device and context and hands both to the
 * constructor. A clip must be uploaded before start, which finds its buffer by the clip's address.
 * voices_ owns the sources until destruction, while freeVoices_ lists the idle ones for reuse.
 * Member calls switch to this output's own context before touching OpenAL, because source numbers
 * belong to a context.
 */
#include "platform/audio/al/AlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace iron::al {

namespace {

// The game is left-handed with z forward; OpenAL is right-handed with -z forward.
void toAl(glm::vec3 v, ALfloat out[3]) {
    // Directions flip like points, so setListener uses this for forward and up too: (0, 0, 1)
    // becomes (0, 0, -1).
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}  // namespace

struct AlOutput::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    // The order is fixed: a context must not be current when it is destroyed, and a device cannot
    // close while it still has one. The null checks let an opener that fails halfway drop its
    // handles.
    ~Handles() {
        if (context != nullptr) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr) alcCloseDevice(device);
    }
};

AlOutput::AlOutput(std::unique_ptr<Handles> handles, bool loopback, int sampleRate)
    : h_(std::move(handles)), loopback_(loopback), sampleRate_(sampleRate) {
    makeCurrent();
    // Inverse distance, clamped: full volume within a source's reference distance, then
    // reference / distance, as a player expects from a game.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);
}

// Runs before h_ is destroyed, so the context still exists. Sources go first because OpenAL
// refuses to delete a buffer that a source still holds.
AlOutput::~AlOutput() {
    makeCurrent();
    for (unsigned v : voices_) {
        alSourceStop(v);
        alDeleteSources(1, &v);
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
}

Checked<std::unique_ptr<AlOutput>> AlOutput::openDevice() {
    auto h = std::make_unique<Handles>();
    h->device = alcOpenDevice(nullptr);
    if (h->device == nullptr) return fail("no sound device opened");
    h->context = alcCreateContext(h->device, nullptr);
    if (h->context == nullptr) return fail("the sound device gave no context");
    // The device chose its own mixing rate, so it is asked for the real one.
    ALCint rate = 0;
    alcGetIntegerv(h->device, ALC_FREQUENCY, 1, &rate);
    return std::make_unique<AlOutput>(std::move(h), false, rate);
}

Checked<std::unique_ptr<AlOutput>> AlOutput::openLoopback(int sampleRate) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) return fail("OpenAL has no loopback device");
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto h = std::make_unique<Handles>();
    h->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // The device opens inside the condition, and only after both extension functions were found.
    if (openLoop == nullptr || h->renderSamples == nullptr || (h->device = openLoop(nullptr)) == nullptr) return fail("the loopback device did not open");
    // Plain stereo panning, no head-related filtering, no limiter: what the tests read is what
    // the sources add up to.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    h->context = alcCreateContext(h->device, attributes);
    if (h->context == nullptr) return fail("the loopback device refused stereo floats");
    return std::make_unique<AlOutput>(std::move(h), true, sampleRate);
}

void AlOutput::makeCurrent() {
    // Several outputs may live in one process (tests); each call works on its own context.
    if (alcGetCurrentContext() != h_->context) alcMakeContextCurrent(h_->context);
}

bool AlOutput::upload(const ClipData& clip) {
    makeCurrent();
    // Clears any earlier error, so the check below reports on this upload alone.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL copies the samples and wants their size in bytes: 100 samples are 200. Mono matters,
    // since by default only single-channel buffers are placed in space.
    alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)),
                 clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return false;
    }
    // The key is an address, so the clip object must stay where it is for start to find it.
    buffers_[&clip] = buffer;
    return true;
}

unsigned AlOutput::start(const ClipData& clip, const VoiceSettings& settings) {
    auto buffer = buffers_.find(&clip);
    if (buffer == buffers_.end()) return 0;
    makeCurrent();
    ALuint voice = 0;
    // Idle sources are reused before new ones are made, so the pool grows only to the largest
    // number in use at once. With 32 in use, the next start returns 0.
    if (!freeVoices_.empty()) {
        voice = freeVoices_.back();
        freeVoices_.pop_back();
    } else if (voices_.size() < static_cast<std::size_t>(kMaxVoices)) {
        alGetError();
        alGenSources(1, &voice);
        if (alGetError() != AL_NO_ERROR) return 0;
        voices_.push_back(voice);
    } else {
        return 0;
    }
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer->second));
    // Settings go in before playback, so a reused source does not begin with its last sound's gain
    // or place.
    update(voice, settings);
    alSourcePlay(voice);
    return voice;
}

void AlOutput::update(unsigned voice, const VoiceSettings& s) {
    makeCurrent();
    alSourcef(voice, AL_GAIN, s.gain < 0.0f ? 0.0f : (s.gain > 1.0f ? 1.0f : s.gain));
    alSourcei(voice, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    ALfloat at[3] = {0.0f, 0.0f, 0.0f};
    if (s.spatial) toAl(s.position, at);
    // A voice that is not spatial sits at the origin relative to the listener with no rolloff, so
    // moving the listener does not change it.
    alSourcei(voice, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(voice, AL_POSITION, at);
    alSourcef(voice, AL_ROLLOFF_FACTOR, s.spatial ? 1.0f : 0.0f);
    // With the defaults 5 and 500, a source 20 away plays at 5 / 20 = 0.25, and beyond 500 it
    // stays at 0.01. The floor keeps the reference distance above zero.
    alSourcef(voice, AL_REFERENCE_DISTANCE, s.minDistance > 0.0f ? s.minDistance : 0.001f);
    alSourcef(voice, AL_MAX_DISTANCE, s.maxDistance > s.minDistance ? s.maxDistance : s.minDistance);
}

// Call once per start, even for a clip that ended by itself, as nothing else returns a voice to
// the pool. A second call would list the source twice, and two sounds could then share it.
void AlOutput::stop(unsigned voice) {
    makeCurrent();
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    // Otherwise resuming would restart a source that is idle or already plays another clip.
    std::erase(pausedVoices_, voice);
    freeVoices_.push_back(voice);
}

bool AlOutput::playing(unsigned voice) {
    makeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
}

void AlOutput::setPaused(bool paused) {
    makeCurrent();
    if (paused) {
        for (unsigned voice : voices_) {
            ALint state = AL_STOPPED;
            alGetSourcei(voice, AL_SOURCE_STATE, &state);
            // Skipping voices that are not playing keeps finished ones from restarting on resume,
            // and a repeated pause adds no duplicates.
            if (state != AL_PLAYING) continue;
            alSourcePause(voice);
            pausedVoices_.push_back(voice);
        }
    } else {
        for (unsigned voice : pausedVoices_) alSourcePlay(voice);
        pausedVoices_.clear();
    }
}

void AlOutput::setListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
    makeCurrent();
    ALfloat p[3];
    toAl(position, p);
    // OpenAL takes one array of six floats, forward first and then up.
    ALfloat orientation[6];
    toAl(forward, orientation);
    toAl(up, orientation + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AlOutput::render(float* out, int frames) {
    // renderSamples is set only for loopback. The buffer must hold two floats per frame: 512
    // frames need 1024.
    if (!loopback_ || frames <= 0) return;
    makeCurrent();
    h_->renderSamples(h_->device, out, frames);
}

}  // namespace iron::al
