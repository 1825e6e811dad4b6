#pragma once
// The game's sounds, made from sines and filtered noise. Each one-shot fades in and out so it
// starts and ends without a click; footsteps and the hum repeat without a seam. Peaks stay well
// below full scale so a handful of overlapping sounds do not clip. Noise comes from a sequence of
// its own, so making the clips leaves the game's seeded random source where it was.

#include "platform/audio/ClipLibrary.h"

namespace iron::clipsynth {

// A short, bright tick for buttons and the back key.
ClipData click(int sampleRate);
// A whoosh of air falling in pitch over a low thump.
ClipData rocketLaunch(int sampleRate);
// A deep boom with a rumbling, darkening tail and a little crackle.
ClipData explosion(int sampleRate);
// Two soft steps, left and right; loops.
ClipData footsteps(int sampleRate);
// A servo whirr climbing in pitch with a ratchet under it.
ClipData transformWhirr(int sampleRate);
// A rising major arpeggio of bell tones.
ClipData successJingle(int sampleRate);
// Three falling notes and a long, wavering last one.
ClipData failureSting(int sampleRate);
// A low, slowly breathing hum; loops.
ClipData engineHum(int sampleRate);

}  // namespace iron::clipsynth
