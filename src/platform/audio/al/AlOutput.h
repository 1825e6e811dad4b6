#pragma once
// Private to the audio folder: OpenAL Soft behind a few calls. One output is one device and its
// context, the clips uploaded as buffers, and a pool of sources that play them ("voices").
// Positions are the game's (left-handed, z forward); the conversion to OpenAL's right-handed
// space happens here and nowhere else.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/ClipLibrary.h"
#include "platform/core/Checked.h"

namespace iron::al {

// How one voice sounds: its loudness, whether it repeats, and where it is heard from.
struct VoiceSettings {
    float gain = 1.0f;
    bool loop = false;
    bool spatial = false;  // otherwise heard at the listener, whatever the distance
    glm::vec3 position{0.0f};
    float minDistance = 5.0f;
    float maxDistance = 500.0f;
};

class AlOutput {
public:
    // The system's default sound device, or why it does not open.
    static Checked<std::unique_ptr<AlOutput>> openDevice();
    // A device that mixes only when asked (ALC_SOFT_loopback), as stereo floats at `sampleRate`.
    static Checked<std::unique_ptr<AlOutput>> openLoopback(int sampleRate);
    ~AlOutput();
    AlOutput(const AlOutput&) = delete;
    AlOutput& operator=(const AlOutput&) = delete;

    // Uploads a clip; voices may then play it. False when OpenAL refused it.
    bool upload(const ClipData& clip);
    // Starts `clip` (uploaded before) and returns its voice, or 0 when no voice is free.
    unsigned start(const ClipData& clip, const VoiceSettings& settings);
    void update(unsigned voice, const VoiceSettings& settings);
    // Stops a voice and gives it back to the pool.
    void stop(unsigned voice);
    // False once a voice that does not loop has played to its end.
    bool playing(unsigned voice);

    // Pauses every voice that plays (true), or resumes the ones it paused (false).
    void setPaused(bool paused);
    void setListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up);
    // Loopback only: mixes `frames` sample frames into `out` (left, right, left, ...).
    void render(float* out, int frames);
    bool isLoopback() const { return loopback_; }
    int sampleRate() const { return sampleRate_; }

    // Voices the pool holds at most; OpenAL Soft mixes far more, but a phone-sized mix of more
    // than this many sounds at once is noise.
    static constexpr int kMaxVoices = 32;

    struct Handles;
    // Use openDevice or openLoopback.
    AlOutput(std::unique_ptr<Handles> handles, bool loopback, int sampleRate);

private:
    void makeCurrent();

    std::unique_ptr<Handles> h_;
    std::unordered_map<const ClipData*, unsigned> buffers_;
    std::vector<unsigned> voices_;
    std::vector<unsigned> freeVoices_;
    std::vector<unsigned> pausedVoices_;
    bool loopback_ = false;
    int sampleRate_ = 0;
};

}  // namespace iron::al
