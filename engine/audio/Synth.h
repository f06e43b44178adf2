// Building blocks for sounds made in code: tones that glide, filtered noise, short
// envelopes. A sound is drawn into a clip of silence, layer by layer:
//
//   SoundClip pop = synth::Silence(0.12f);
//   synth::AddTone(pop, 0, synth::Wave::Sine, 520, 260, 0.6f, {0.002f, 0, 0.03f});
//   synth::AddNoise(pop, 0, 0.2f, {0.001f, 0, 0.01f}, 800, 4000, 7);
//
// Everything is deterministic: the same calls give the same samples on every platform.
#pragma once
#include <cstdint>

#include "engine/audio/SoundClip.h"

namespace eng::synth {

enum class Wave { Sine, Triangle, Square, Saw };

// Rises linearly over attack, holds, then falls away exponentially (decay is the time
// to fall to about a third); over after attack + hold + 6 decays.
struct Envelope {
  float attack = 0.005f;
  float hold = 0;
  float decay = 0.1f;
  float At(float t) const;
  float length() const { return attack + hold + 6 * decay; }
};

SoundClip Silence(float seconds, int sampleRate = 44100);
// A tone gliding from f0 to f1 Hz (exponentially) over the envelope's length, added
// at start seconds.
void AddTone(SoundClip& clip, float start, Wave wave, float f0, float f1, float gain, const Envelope& env);
// Noise between lowHz and highHz (one-pole filters; 0 leaves that side open).
void AddNoise(SoundClip& clip, float start, float gain, const Envelope& env, float lowHz, float highHz, uint32_t seed);
// Noise over the whole clip at a steady level, for loops.
void AddSteadyNoise(SoundClip& clip, float gain, float lowHz, float highHz, uint32_t seed);
void LowPass(SoundClip& clip, float hz);
// Scales the clip so its loudest sample is peak.
void Normalize(SoundClip& clip, float peak);
// Blends the end into the start over seconds and drops the end, so the clip loops
// without a click.
void MakeLoop(SoundClip& clip, float seconds);

}  // namespace eng::synth
