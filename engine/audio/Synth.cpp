/*
 * Sounds are built by adding layers into a clip whose length and rate Silence fixes; a layer that
 * runs past the end is cut there. The layers sum without clamping, so Normalize belongs after the
 * last one. LowPass, Normalize and MakeLoop rework the whole clip in place.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace eng::synth {

namespace {

constexpr float kTau = 6.28318530718f;

float WaveAt(Wave wave, float phase) {  // phase in [0, 1)
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTau * phase);
    case Wave::Triangle:
      // Starts at 1, falls to -1 at phase 0.5 and climbs back.
      return 4 * std::abs(phase - 0.5f) - 1;
    case Wave::Square:
      return phase < 0.5f ? 0.8f : -0.8f;
    case Wave::Saw:
      return 2 * phase - 1;
  }
  return 0;
}

// One-pole filter coefficient for a cut-off frequency.
float Coefficient(float hz, int rate) { return 1 - std::exp(-kTau * hz / float(rate)); }

// The state must never be 0: shifts and xors would keep it there and every sample would be -1.
struct Xorshift {
  uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state) / 2147483648.0f - 1;
  }
};

// Band-limited noise samples, one at a time.
struct NoiseSource {
  Xorshift random;
  float lowA, highA;
  float low = 0, high = 0;
  // An open low side keeps low at 0, so nothing is taken away; an open high side passes the random
  // value through. Seed 0 becomes 1, so both give the same noise.
  NoiseSource(uint32_t seed, float lowHz, float highHz, int rate)
      : random{seed ? seed : 1},
        lowA(lowHz > 0 ? Coefficient(lowHz, rate) : 0),
        highA(highHz > 0 ? Coefficient(highHz, rate) : 1) {}
  float Next() {
    high += highA * (random.Next() - high);  // below highHz
    low += lowA * (high - low);              // the part below lowHz, taken away
    return high - low;
  }
};

}  // namespace

// With attack 0.002 and decay 0.03, t = 0.032 is one decay past the peak and gives e^-1, about
// 0.37. A zero attack or decay never reaches its division.
float Envelope::At(float t) const {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  t -= attack;
  if (t < hold) return 1;
  t -= hold;
  if (t > 6 * decay) return 0;
  return decay > 0 ? std::exp(-t / decay) : 0;
}

SoundClip Silence(float seconds, int sampleRate) {
  SoundClip clip;
  clip.sampleRate = sampleRate;
  clip.samples.assign(size_t(std::max(0.0f, seconds) * float(sampleRate)), 0.0f);
  return clip;
}

void AddTone(SoundClip& clip, float start, Wave wave, float f0, float f1, float gain, const Envelope& env) {
  const float rate = float(clip.sampleRate);
  const size_t first = size_t(std::max(0.0f, start) * rate);
  const size_t count = size_t(env.length() * rate);
  // The log of the whole frequency ratio: 520 to 260 Hz passes about 368 Hz halfway. If either end
  // isn't positive the tone stays at f0.
  const float glide = f0 > 0 && f1 > 0 ? std::log(f1 / f0) : 0;
  float phase = 0;
  for (size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
    const float t = float(i) / rate;
    const float hz = f0 * std::exp(glide * t / env.length());
    clip.samples[first + i] += gain * env.At(t) * WaveAt(wave, phase);
    // Summed sample by sample, so a changing pitch bends the wave without a jump; the wrap below
    // keeps the phase in the range WaveAt needs.
    phase += hz / rate;
    phase -= std::floor(phase);
  }
}

void AddNoise(SoundClip& clip, float start, float gain, const Envelope& env, float lowHz, float highHz, uint32_t seed) {
  NoiseSource noise(seed, lowHz, highHz, clip.sampleRate);
  const float rate = float(clip.sampleRate);
  const size_t first = size_t(std::max(0.0f, start) * rate);
  const size_t count = size_t(env.length() * rate);
  for (size_t i = 0; i < count && first + i < clip.samples.size(); ++i)
    clip.samples[first + i] += gain * env.At(float(i) / rate) * noise.Next();
}

void AddSteadyNoise(SoundClip& clip, float gain, float lowHz, float highHz, uint32_t seed) {
  NoiseSource noise(seed, lowHz, highHz, clip.sampleRate);
  for (float& s : clip.samples) s += gain * noise.Next();
}

void LowPass(SoundClip& clip, float hz) {
  const float a = Coefficient(hz, clip.sampleRate);
  float y = 0;
  for (float& s : clip.samples) s = y += a * (s - y);
}

void Normalize(SoundClip& clip, float peak) {
  float loudest = 0;
  for (float s : clip.samples) loudest = std::max(loudest, std::abs(s));
  // A silent or empty clip has no peak to divide by.
  if (loudest <= 0) return;
  for (float& s : clip.samples) s *= peak / loudest;
}

// With 1000 samples and a blend of 100, sample 0 becomes old sample 900, which followed 899, now
// the last one. The blend is at most half the clip, so head and tail never overlap.
void MakeLoop(SoundClip& clip, float seconds) {
  const size_t n = std::min(size_t(seconds * float(clip.sampleRate)), clip.samples.size() / 2);
  if (n == 0) return;
  const size_t tail = clip.samples.size() - n;
  for (size_t i = 0; i < n; ++i) {
    const float w = float(i) / float(n);
    clip.samples[i] = clip.samples[i] * w + clip.samples[tail + i] * (1 - w);
  }
  clip.samples.resize(tail);
}

}  // namespace eng::synth
