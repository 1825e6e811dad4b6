#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Made at start-up on the main thread, so the sample loops avoid a sine or an exponential per
// sample wherever a rotation or a product does the same: fixed-frequency partials are rotating
// phasors, decays are running products, filter coefficients change only with their cutoff.

namespace iron::clipsynth {

namespace {

constexpr double kTau = 6.283185307179586;

// A clip being made, in floats.
struct Buffer {
    Buffer(int sampleRate, double seconds)
        : rate(sampleRate), samples(static_cast<std::size_t>(std::lround(sampleRate * seconds)), 0.0f) {}
    double time(std::size_t i) const { return static_cast<double>(i) / rate; }

    int rate;
    std::vector<float> samples;
};

// White noise in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// sin(2 pi hz t) at t = 0, 1/rate, 2/rate, ...
class Sine {
public:
    Sine(double hz, int rate) : c_(std::cos(kTau * hz / rate)), s_(std::sin(kTau * hz / rate)) {}
    double next() {
        const double v = y_;
        const double x = x_ * c_ - y_ * s_;
        y_ = x_ * s_ + y_ * c_;
        x_ = x;
        return v;
    }

private:
    double c_, s_;
    double x_ = 1.0, y_ = 0.0;
};

// exp(-t / seconds) at t = 0, 1/rate, 2/rate, ...
class Decay {
public:
    Decay(double seconds, int rate) : k_(std::exp(-1.0 / (seconds * rate))) {}
    double next() {
        const double v = v_;
        v_ *= k_;
        return v;
    }

private:
    double k_;
    double v_ = 1.0;
};

// One-pole low-pass; the coefficient is worked out again only when the cutoff moves.
class LowPass {
public:
    float step(float x, double cutoffHz, int rate) {
        if (cutoffHz != cutoff_) {
            cutoff_ = cutoffHz;
            a_ = static_cast<float>(1.0 - std::exp(-kTau * cutoffHz / rate));
        }
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    float y_ = 0.0f;
    float a_ = 0.0f;
    double cutoff_ = -1.0;
};

// A cutoff that sweeps is moved every this many samples (a third of a millisecond at 44.1 kHz).
constexpr std::size_t kSweepBlock = 16;

double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Rises from 0 to 1 over `attack` seconds after `t` = 0 (0 before it).
double attack(double t, double seconds) { return t < 0.0 ? 0.0 : std::min(1.0, t / seconds); }

// Fades the ends (one-shots only), scales the loudest sample to `peak` and converts to 16 bits.
ClipData finish(Buffer& b, double peak, double fadeIn, double fadeOut, bool seamless = false) {
    const std::size_t n = b.samples.size();
    if (!seamless) {
        const auto in = static_cast<std::size_t>(fadeIn * b.rate);
        const auto out = static_cast<std::size_t>(fadeOut * b.rate);
        for (std::size_t i = 0; i < in && i < n; ++i) b.samples[i] *= static_cast<float>(i) / in;
        for (std::size_t i = 0; i < out && i < n; ++i) b.samples[n - 1 - i] *= static_cast<float>(i) / out;
    }
    float loudest = 0.0f;
    for (float s : b.samples) loudest = std::max(loudest, std::abs(s));
    const double scale = loudest > 0.0f ? peak / loudest : 0.0;
    ClipData clip;
    clip.sampleRate = b.rate;
    clip.seamless = seamless;
    clip.samples.reserve(n);
    for (float s : b.samples) clip.samples.push_back(static_cast<std::int16_t>(std::lround(s * scale * 32767.0)));
    return clip;
}

}  // namespace

ClipData click(int sampleRate) {
    Buffer b(sampleRate, 0.06);
    Noise noise(11);
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double t = b.time(i);
        const double v = 0.8 * std::sin(kTau * 2000.0 * t) * std::exp(-t / 0.006) +
                         0.5 * std::sin(kTau * 1000.0 * t) * std::exp(-t / 0.012) + 0.3 * noise.next() * std::exp(-t / 0.002);
        b.samples[i] = static_cast<float>(v);
    }
    return finish(b, 0.5, 0.0005, 0.01);
}

ClipData rocketLaunch(int sampleRate) {
    Buffer b(sampleRate, 1.5);
    Noise noise(23);
    LowPass lp1, lp2;
    Decay fall(0.45, b.rate), sweep(0.35, b.rate), glide(0.4, b.rate), thumpDecay(0.07, b.rate);
    Sine thumpTone(70.0, b.rate);
    double phase = 0.0, cutoff = 0.0;
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double t = b.time(i);
        const double sweepNow = sweep.next();
        if (i % kSweepBlock == 0) cutoff = 500.0 + 3500.0 * sweepNow;
        const double env = attack(t, 0.05) * (t < 0.15 ? 1.0 : fall.next());
        const double air = lp2.step(lp1.step(noise.next(), cutoff, b.rate), cutoff, b.rate);
        phase += kTau * (150.0 + 700.0 * glide.next()) / b.rate;
        const double whistle = 0.12 * std::sin(phase);
        const double thump = 0.6 * thumpTone.next() * thumpDecay.next();
        b.samples[i] = static_cast<float>((1.6 * air + whistle) * env + thump);
    }
    return finish(b, 0.55, 0.003, 0.05);
}

ClipData explosion(int sampleRate) {
    Buffer b(sampleRate, 2.2);
    Noise noise(37);
    Noise sparks(41);
    LowPass lp1, lp2, crackle1, crackle2;
    Decay sweep(0.25, b.rate), glide(0.2, b.rate), boomDecay(0.45, b.rate), rumbleDecay(0.5, b.rate), debris(0.3, b.rate);
    double phase = 0.0, cutoff = 0.0;
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double t = b.time(i);
        const double sweepNow = sweep.next();
        if (i % kSweepBlock == 0) cutoff = 120.0 + 2500.0 * sweepNow;
        const double rumble = lp2.step(lp1.step(noise.next(), cutoff, b.rate), cutoff, b.rate);
        phase += kTau * (30.0 + 50.0 * glide.next()) / b.rate;
        const double boom = std::sin(phase) * boomDecay.next();
        // Debris: sparse pops, dulled so they crackle rather than click.
        const float spark = sparks.next();
        const double debrisNow = debris.next();
        const double pop = std::abs(spark) > 0.997f ? spark * debrisNow : 0.0;
        const double crackle = crackle2.step(crackle1.step(static_cast<float>(pop), 1800.0, b.rate), 1800.0, b.rate);
        b.samples[i] = static_cast<float>(3.5 * rumble * attack(t, 0.004) * rumbleDecay.next() + 0.8 * boom + 3.0 * crackle);
    }
    return finish(b, 0.7, 0.002, 0.15);
}

ClipData footsteps(int sampleRate) {
    Buffer b(sampleRate, 0.9);
    Noise noise(53);
    LowPass grit, body, soften;
    struct Step {
        double start;
        double pitch;
    };
    const Step steps[] = {{0.02, 95.0}, {0.47, 110.0}};
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double t = b.time(i);
        const float n = noise.next();
        const double gritty = grit.step(n, 1200.0, b.rate);
        const double bright = soften.step(n - body.step(n, 600.0, b.rate), 4000.0, b.rate);
        double v = 0.0;
        for (const Step& s : steps) {
            const double tau = t - s.start;
            if (tau < 0.0 || tau > 0.25) continue;
            const double taper = 1.0 - smoothstep(0.18, 0.25, tau);
            const double thud = std::sin(kTau * s.pitch * tau) * std::exp(-tau / 0.035) * attack(tau, 0.002);
            const double scrape = (gritty * std::exp(-tau / 0.02) + 0.15 * bright * std::exp(-tau / 0.05)) * attack(tau, 0.001);
            v += (thud + 1.5 * scrape) * taper;
        }
        b.samples[i] = static_cast<float>(v);
    }
    return finish(b, 0.6, 0.0, 0.0, true);
}

ClipData transformWhirr(int sampleRate) {
    Buffer b(sampleRate, 1.2);
    Sine vibrato(13.0, b.rate);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double t = b.time(i);
        const double f = (160.0 + 440.0 * smoothstep(0.0, 1.0, t)) * (1.0 + 0.05 * vibrato.next());
        phase += kTau * f / b.rate;
        // A band-limited saw of six partials: sin(k p) from sin(p) and cos(p) by recurrence.
        const double c = std::cos(phase);
        double previous = 0.0, current = std::sin(phase), saw = current;
        for (int k = 2; k <= 6; ++k) {
            const double next = 2.0 * c * current - previous;
            previous = current;
            current = next;
            saw += current / k;
        }
        const double tick = std::fmod(t, 0.06);
        const double ratchet =
            tick < 0.03 ? std::sin(kTau * 2800.0 * tick) * std::exp(-tick / 0.003) * attack(tick, 0.0005) : 0.0;
        const double env = smoothstep(0.0, 0.08, t) * (1.0 - smoothstep(0.85, 1.2, t));
        b.samples[i] = static_cast<float>(env * (0.3 * saw + 0.12 * ratchet));
    }
    // The switch plays it three times over itself (0.5, 1.0 and 1.2 s in): kept low.
    return finish(b, 0.3, 0.002, 0.02);
}

ClipData successJingle(int sampleRate) {
    Buffer b(sampleRate, 1.6);
    struct Note {
        double start, hz, decay;
    };
    const Note notes[] = {{0.0, 523.25, 0.3}, {0.11, 659.25, 0.3}, {0.22, 783.99, 0.3}, {0.33, 1046.5, 0.55}};
    for (const Note& n : notes) {
        // A bell: the note and two overtones, falling away together.
        Sine first(n.hz, b.rate), second(2.0 * n.hz, b.rate), third(3.0 * n.hz, b.rate);
        Decay ring(n.decay, b.rate);
        for (auto i = static_cast<std::size_t>(std::ceil(n.start * b.rate)); i < b.samples.size(); ++i) {
            const double tau = b.time(i) - n.start;
            const double bell = first.next() + 0.3 * second.next() + 0.1 * third.next();
            b.samples[i] += static_cast<float>(bell * ring.next() * attack(tau, 0.004));
        }
    }
    return finish(b, 0.55, 0.002, 0.15);
}

ClipData failureSting(int sampleRate) {
    Buffer b(sampleRate, 1.5);
    struct Note {
        double start, length, hz;
    };
    const Note notes[] = {{0.0, 0.22, 392.0}, {0.25, 0.22, 369.99}, {0.5, 0.22, 349.23}, {0.75, 0.75, 329.63}};
    const Note& last = notes[3];
    LowPass soften;
    double phase = 0.0;
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double t = b.time(i);
        double v = 0.0;
        for (const Note& n : notes) {
            const double tau = t - n.start;
            if (tau < 0.0 || tau >= n.length) continue;
            const bool isLast = &n == &last;
            const double hz = isLast ? n.hz * (1.0 + 0.015 * std::sin(kTau * 5.5 * tau)) : n.hz;
            phase += kTau * hz / b.rate;
            // Odd partials, from sin(p) alone: sin 3p = 3s - 4s^3, sin 5p = 5s - 20s^3 + 16s^5.
            const double s1 = std::sin(phase), s2 = s1 * s1, s3 = s2 * s1;
            const double tone = s1 + 0.25 * (3.0 * s1 - 4.0 * s3) + 0.1 * (5.0 * s1 - 20.0 * s3 + 16.0 * s3 * s2);
            const double release =
                isLast ? std::exp(-std::max(0.0, tau - 0.1) / 0.5) : 1.0 - smoothstep(n.length - 0.04, n.length, tau);
            v = tone * attack(tau, 0.01) * release;
        }
        b.samples[i] = soften.step(static_cast<float>(v), 2500.0, b.rate);
    }
    return finish(b, 0.32, 0.002, 0.1);
}

ClipData engineHum(int sampleRate) {
    // Every partial and both swells complete whole cycles in the clip's 2 s, so it loops without a seam.
    Buffer b(sampleRate, 2.0);
    Sine p55(55.0, b.rate), p110(110.0, b.rate), p82(82.5, b.rate), p165(165.0, b.rate), p220(220.0, b.rate);
    Sine breath(2.0, b.rate), swellTone(0.5, b.rate);
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const double breathe = 1.0 + 0.2 * breath.next();
        const double swell = 1.0 + 0.5 * swellTone.next();
        const double v = p55.next() + 0.5 * p110.next() + 0.2 * p82.next() + 0.3 * swell * p165.next() + 0.15 * p220.next();
        b.samples[i] = static_cast<float>(v * breathe);
    }
    // Under everything for the whole level: kept low.
    return finish(b, 0.22, 0.0, 0.0, true);
}

}  // namespace iron::clipsynth
