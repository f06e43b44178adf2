#include "game/services/GameSoundBank.h"

#include <cmath>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"

namespace game {

namespace {

using eng::SoundClip;
using eng::synth::Envelope;
using eng::synth::Wave;
namespace synth = eng::synth;

// Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz).
float Hz(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

SoundClip Finish(SoundClip clip, float peak) {
  synth::Normalize(clip, peak);
  return clip;
}

SoundClip Suction() {
  SoundClip c = synth::Silence(1.2f);
  synth::AddSteadyNoise(c, 1.0f, 250, 2200, 11);
  synth::AddSteadyNoise(c, 0.25f, 2500, 7000, 12);
  synth::AddTone(c, 0, Wave::Triangle, 98, 98, 0.35f, {0.01f, 1.2f, 0.1f});
  synth::MakeLoop(c, 0.15f);
  return Finish(c, 0.55f);
}

SoundClip Pop() {
  SoundClip c = synth::Silence(0.1f);
  synth::AddTone(c, 0, Wave::Sine, 760, 330, 1.0f, {0.002f, 0, 0.016f});
  synth::AddNoise(c, 0, 0.25f, {0.0005f, 0, 0.004f}, 1500, 7000, 3);
  return Finish(c, 0.6f);
}

SoundClip Full() {
  SoundClip c = synth::Silence(0.55f);
  synth::AddTone(c, 0, Wave::Triangle, Hz(72), Hz(69), 0.8f, {0.01f, 0.08f, 0.05f});
  synth::AddTone(c, 0.14f, Wave::Triangle, Hz(67), Hz(64), 0.8f, {0.01f, 0.1f, 0.06f});
  synth::AddTone(c, 0.14f, Wave::Sine, Hz(55), Hz(52), 0.4f, {0.01f, 0.1f, 0.06f});
  return Finish(c, 0.6f);
}

SoundClip Unload() {
  SoundClip c = synth::Silence(0.15f);
  synth::AddTone(c, 0, Wave::Sine, 260, 420, 1.0f, {0.003f, 0, 0.025f});
  synth::AddNoise(c, 0, 0.3f, {0.002f, 0, 0.015f}, 600, 3000, 20);
  return Finish(c, 0.5f);
}

SoundClip Coin() {
  SoundClip c = synth::Silence(0.35f);
  synth::AddTone(c, 0, Wave::Sine, Hz(91), Hz(91), 0.7f, {0.001f, 0, 0.04f});
  synth::AddTone(c, 0.045f, Wave::Sine, Hz(96), Hz(96), 0.8f, {0.001f, 0, 0.06f});
  synth::AddTone(c, 0.045f, Wave::Sine, Hz(108), Hz(108), 0.15f, {0.001f, 0, 0.03f});
  return Finish(c, 0.45f);
}

SoundClip CoinPickup() {
  SoundClip c = synth::Silence(0.4f);
  synth::AddTone(c, 0, Wave::Square, Hz(88), Hz(88), 0.25f, {0.001f, 0.03f, 0.02f});
  synth::AddTone(c, 0.06f, Wave::Square, Hz(93), Hz(93), 0.25f, {0.001f, 0.04f, 0.05f});
  synth::AddTone(c, 0.06f, Wave::Sine, Hz(105), Hz(105), 0.3f, {0.001f, 0, 0.05f});
  synth::LowPass(c, 6000);
  return Finish(c, 0.5f);
}

SoundClip TrashPickup() {
  SoundClip c = synth::Silence(0.3f);
  synth::AddNoise(c, 0, 0.8f, {0.003f, 0.03f, 0.03f}, 500, 3500, 5);
  synth::AddNoise(c, 0.06f, 0.5f, {0.003f, 0.01f, 0.03f}, 800, 4500, 6);
  synth::AddTone(c, 0, Wave::Triangle, 240, 170, 0.5f, {0.002f, 0, 0.04f});
  return Finish(c, 0.5f);
}

SoundClip BrickPickup() {
  SoundClip c = synth::Silence(0.25f);
  synth::AddTone(c, 0, Wave::Sine, 420, 260, 1.0f, {0.001f, 0, 0.03f});
  synth::AddNoise(c, 0, 0.4f, {0.0005f, 0, 0.008f}, 300, 2500, 8);
  return Finish(c, 0.5f);
}

SoundClip TrashDelivered() {
  SoundClip c = synth::Silence(0.3f);
  synth::AddTone(c, 0, Wave::Sine, 150, 90, 1.0f, {0.002f, 0, 0.045f});
  synth::AddNoise(c, 0, 0.3f, {0.001f, 0, 0.02f}, 100, 1200, 9);
  return Finish(c, 0.45f);
}

SoundClip Upgrade() {
  SoundClip c = synth::Silence(0.8f);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    synth::AddTone(c, 0.07f * i, Wave::Triangle, Hz(notes[i]), Hz(notes[i]), 0.7f, {0.003f, 0.03f, 0.08f});
    synth::AddTone(c, 0.07f * i, Wave::Sine, Hz(notes[i] + 12), Hz(notes[i] + 12), 0.2f, {0.002f, 0, 0.05f});
  }
  return Finish(c, 0.6f);
}

SoundClip Refused() {
  SoundClip c = synth::Silence(0.4f);
  synth::AddTone(c, 0, Wave::Square, 190, 160, 0.6f, {0.005f, 0.07f, 0.03f});
  synth::AddTone(c, 0.15f, Wave::Square, 160, 140, 0.6f, {0.005f, 0.08f, 0.04f});
  synth::LowPass(c, 1400);
  return Finish(c, 0.45f);
}

SoundClip GateExplode() {
  SoundClip c = synth::Silence(1.8f);
  synth::AddNoise(c, 0, 1.0f, {0.002f, 0.05f, 0.25f}, 30, 900, 13);
  synth::AddTone(c, 0, Wave::Sine, 95, 38, 0.9f, {0.002f, 0.03f, 0.22f});
  synth::AddNoise(c, 0.01f, 0.35f, {0.001f, 0, 0.06f}, 1200, 6000, 14);
  synth::AddNoise(c, 0.2f, 0.15f, {0.01f, 0.1f, 0.2f}, 2000, 8000, 15);  // falling debris
  return Finish(c, 0.8f);
}

SoundClip BrickPlaced() {
  SoundClip c = synth::Silence(0.3f);
  synth::AddTone(c, 0, Wave::Sine, 200, 120, 1.0f, {0.001f, 0, 0.035f});
  synth::AddNoise(c, 0, 0.5f, {0.0005f, 0, 0.015f}, 150, 1500, 16);
  synth::AddNoise(c, 0, 0.2f, {0.0003f, 0, 0.003f}, 2000, 8000, 17);
  return Finish(c, 0.55f);
}

SoundClip ZoneComplete() {
  SoundClip c = synth::Silence(1.6f);
  const int chord[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i)
    synth::AddTone(c, 0.06f * i, Wave::Sine, Hz(chord[i]), Hz(chord[i]), 0.5f, {0.003f, 0.05f, 0.22f});
  synth::AddNoise(c, 0, 0.08f, {0.2f, 0.2f, 0.2f}, 5000, 12000, 18);  // a shimmer
  return Finish(c, 0.6f);
}

SoundClip Horn() {
  SoundClip c = synth::Silence(2.0f);
  synth::AddTone(c, 0, Wave::Saw, 110, 108, 0.6f, {0.09f, 0.75f, 0.2f});
  synth::AddTone(c, 0, Wave::Saw, 165, 162, 0.4f, {0.09f, 0.75f, 0.2f});
  synth::AddTone(c, 0, Wave::Sine, 55, 54, 0.5f, {0.09f, 0.75f, 0.2f});
  synth::LowPass(c, 700);
  return Finish(c, 0.65f);
}

SoundClip Fanfare() {
  SoundClip c = synth::Silence(2.2f);
  const int run[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) {
    synth::AddTone(c, 0.12f * i, Wave::Triangle, Hz(run[i]), Hz(run[i]), 0.6f, {0.004f, 0.06f, 0.06f});
    synth::AddTone(c, 0.12f * i, Wave::Square, Hz(run[i]), Hz(run[i]), 0.12f, {0.004f, 0.05f, 0.04f});
  }
  for (int note : {72, 76, 79, 84}) {
    synth::AddTone(c, 0.5f, Wave::Triangle, Hz(note), Hz(note), 0.45f, {0.01f, 0.45f, 0.25f});
    synth::AddTone(c, 0.5f, Wave::Square, Hz(note), Hz(note), 0.06f, {0.01f, 0.4f, 0.2f});
  }
  synth::LowPass(c, 5000);
  return Finish(c, 0.7f);
}

SoundClip Tap() {
  SoundClip c = synth::Silence(0.06f);
  synth::AddTone(c, 0, Wave::Sine, 1300, 900, 1.0f, {0.001f, 0, 0.008f});
  synth::AddNoise(c, 0, 0.2f, {0.0003f, 0, 0.002f}, 2000, 9000, 19);
  return Finish(c, 0.4f);
}

// ---- music ----------------------------------------------------------------------------

constexpr int kMusicRate = 22050;

// A loop of bars of four beats: each bar has a chord (root note and a minor flag), a
// bass on beats 1 and 3 and an arpeggio of eighth notes in the mood's instrument.
struct Mood {
  float bpm;
  std::vector<std::pair<int, bool>> chords;  // MIDI root, minor
  Wave lead;
  float leadDecay;
  float leadGain;
  bool offbeat;  // the arpeggio plays between the beats only
  float padGain;
  int pattern[8];  // chord tones by index (0 root, 1 third, 2 fifth, 3 octave), -1 rest
};

Mood MoodOf(std::string_view mood) {
  if (mood == "Tropical")
    return {108, {{65, false}, {62, true}, {70, false}, {72, false}}, Wave::Sine, 0.16f, 0.5f, true, 0.0f,
            {0, 2, 3, 2, 1, 2, 3, 1}};
  if (mood == "Autumn")
    return {80, {{69, true}, {65, false}, {72, false}, {67, false}}, Wave::Triangle, 0.35f, 0.4f, false, 0.12f,
            {0, -1, 2, 1, 3, -1, 2, -1}};
  return {96, {{60, false}, {69, true}, {65, false}, {67, false}}, Wave::Sine, 0.12f, 0.55f, false, 0.05f,
          {0, 1, 2, 3, 2, 1, 2, 1}};
}

int ChordTone(int root, bool minor, int index) {
  const int steps[] = {0, minor ? 3 : 4, 7, 12};
  return root + steps[index & 3];
}

// A mallet: the tone and a quieter, quicker fourth partial.
void AddNote(SoundClip& c, float at, Wave wave, int note, float gain, float decay) {
  synth::AddTone(c, at, wave, Hz(note), Hz(note), gain, {0.004f, 0, decay});
  synth::AddTone(c, at, Wave::Sine, Hz(note) * 4, Hz(note) * 4, gain * 0.12f, {0.001f, 0, decay * 0.25f});
}

SoundClip Music(std::string_view name) {
  const Mood m = MoodOf(name);
  const float beat = 60 / m.bpm;
  const float length = beat * 4 * float(m.chords.size());
  // Room for the last notes' tails, folded back onto the start so the loop is seamless.
  SoundClip c = synth::Silence(length + 2.5f, kMusicRate);
  for (size_t bar = 0; bar < m.chords.size(); ++bar) {
    const auto [root, minor] = m.chords[bar];
    const float start = beat * 4 * float(bar);
    for (int b : {0, 2})
      synth::AddTone(c, start + beat * b, Wave::Triangle, Hz(root - 24), Hz(root - 24), 0.5f, {0.01f, beat * 0.8f, 0.2f});
    for (int i = 0; i < 8; ++i) {
      if (m.pattern[i] < 0 || (m.offbeat && i % 2 == 0)) continue;
      AddNote(c, start + beat * 0.5f * i, m.lead, ChordTone(root, minor, m.pattern[i]), m.leadGain, m.leadDecay);
    }
    if (m.padGain > 0)
      for (int k = 0; k < 3; ++k)
        synth::AddTone(c, start, Wave::Sine, Hz(ChordTone(root, minor, k) - 12), Hz(ChordTone(root, minor, k) - 12),
                       m.padGain, {beat, beat * 2, beat * 0.5f});
  }
  const size_t loop = size_t(length * kMusicRate);
  for (size_t i = loop; i < c.samples.size(); ++i) c.samples[i - loop] += c.samples[i];
  c.samples.resize(loop);
  synth::LowPass(c, 4500);
  return Finish(c, 0.5f);
}

}  // namespace

std::string MusicOf(std::string_view mood) { return "Music" + std::string(mood); }

void AddGameSounds(eng::Audio& audio) {
  if (audio.HasSound(MusicOf(kMoods.back()))) return;  // the last one added
  const std::pair<std::string_view, SoundClip (*)()> effects[] = {
      {sounds::Suction, Suction},         {sounds::Pop, Pop},
      {sounds::Full, Full},               {sounds::Unload, Unload},
      {sounds::Coin, Coin},
      {sounds::CoinPickup, CoinPickup},   {sounds::TrashPickup, TrashPickup},
      {sounds::BrickPickup, BrickPickup}, {sounds::TrashDelivered, TrashDelivered},
      {sounds::Upgrade, Upgrade},         {sounds::Refused, Refused},
      {sounds::GateExplode, GateExplode}, {sounds::BrickPlaced, BrickPlaced},
      {sounds::ZoneComplete, ZoneComplete}, {sounds::Horn, Horn},
      {sounds::Fanfare, Fanfare},         {sounds::Tap, Tap},
  };
  for (const auto& [name, make] : effects) audio.AddSound(std::string(name), make());
  for (std::string_view mood : kMoods) audio.AddSound(MusicOf(mood), Music(mood));
}

}  // namespace game
