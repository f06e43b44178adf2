/*
 * Builds the game's effects and music loops as sample buffers and registers them with the audio
 * engine by name. An effect starts as a silent clip, gets tones and noise layered onto it, and
 * leaves through Finish, which sets its peak. Music does the same from a Mood record, bar by bar,
 * then folds the tail back to close the loop. AddGameSounds makes all the effects in one go, while
 * AddMusic renders a single mood on demand and drops the others.
 */
#include "game/services/GameSoundBank.h"

#include <algorithm>
#include <array>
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

// Because the whole clip is scaled to the peak, the gains inside an effect only set the balance
// between its layers. How loud one effect is against another comes from this peak: 0.45 for Coin,
// 0.8 for GateExplode. It has to be the last step, since filtering or adding a layer afterwards
// would move the peak again.
SoundClip Finish(SoundClip clip, float peak) {
  synth::Normalize(clip, peak);
  return clip;
}

SoundClip Suction() {
  SoundClip c = synth::Silence(1.2f);
  synth::AddSteadyNoise(c, 1.0f, 250, 2200, 11);
  synth::AddSteadyNoise(c, 0.25f, 2500, 7000, 12);
  synth::AddTone(c, 0, Wave::Triangle, 98, 98, 0.35f, {0.01f, 1.2f, 0.1f});
  // The hum is held for as long as the tool pulls, so its end must run into its start. The loop is
  // closed before Finish so that the peak is taken from the samples that will really play.
  synth::MakeLoop(c, 0.15f);
  return Finish(c, 0.55f);
}

SoundClip Pop() {
  SoundClip c = synth::Silence(0.1f);
  // The two frequencies are the start and end of a glide. This one falls from 760 to 330 Hz;
  // Unload rises from 260 to 420 Hz, so a piece going in and a piece coming out are told apart by
  // direction.
  synth::AddTone(c, 0, Wave::Sine, 760, 330, 1.0f, {0.002f, 0, 0.016f});
  synth::AddNoise(c, 0, 0.25f, {0.0005f, 0, 0.004f}, 1500, 7000, 3);
  return Finish(c, 0.6f);
}

SoundClip Full() {
  SoundClip c = synth::Silence(0.55f);
  // Two sliding steps down, C5 to A4 and then G4 to E4, with the second doubled an octave lower by
  // the sine.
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
  // Two notes a fourth apart (91, then 96), the second 45 ms later with a faint octave above it.
  // CoinPickup uses the same interval three semitones lower (88, then 93) on square waves, which
  // keeps the two coin sounds related but distinct.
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
  // A C major arpeggio with starts 70 ms apart, so the last note enters at 0.21 s and still has
  // most of the 0.8 s clip to ring out. Each note is doubled an octave up.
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
  // Takes the edge off the square waves. It comes before Finish because the filter lowers the
  // peak.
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
  // The starts are 60 ms apart, the last at 0.18 s, while the notes ring much longer, so they pile
  // up into one C major chord.
  for (int i = 0; i < 4; ++i)
    synth::AddTone(c, 0.06f * i, Wave::Sine, Hz(chord[i]), Hz(chord[i]), 0.5f, {0.003f, 0.05f, 0.22f});
  synth::AddNoise(c, 0, 0.08f, {0.2f, 0.2f, 0.2f}, 5000, 12000, 18);  // a shimmer
  return Finish(c, 0.6f);
}

SoundClip Horn() {
  SoundClip c = synth::Silence(2.0f);
  // 110 and 165 Hz make a fifth, and 55 Hz lies an octave below. The end pitches 108, 162 and 54
  // keep the same ratios, so the chord sags as a whole without going out of tune.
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
  // The run's last note starts at 0.36 s and the held chord enters at 0.5 s, on the run's top
  // three notes plus the C above. The quiet square layer adds brightness to the triangle in both
  // parts.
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

// A loop of bars: each bar has a chord (root note and a minor flag), a bass on its
// strong beats and an arpeggio of eighth notes in the island's instrument, over an
// optional soft pad. Key, tempo, metre and instrument give each island its own tune.
struct Mood {
  // Must match an entry of kMoods. AddMusic files the clip under the name it was asked for, so a
  // mood missing here would quietly play the first mood's tune under its own name.
  std::string_view name;
  float bpm;
  int beats;                                 // per bar: 4, or 3 for a waltz
  std::vector<std::pair<int, bool>> chords;  // MIDI root, minor
  Wave lead;
  // The highest note now is in Clockwork: root 74, octave tone, shift 12, which gives note 98,
  // about 2349 Hz. Its fourth partial is near 9397 Hz, under the 11025 Hz that kMusicRate can
  // carry. Another octave of shift would push that partial past the limit, and it would fold back
  // as a wrong pitch.
  int leadShift;  // semitones the arpeggio sits above the chords
  float leadDecay;
  float leadGain;
  // When set, the even entries of the pattern are skipped whatever they hold. Tropical's {0, 2, 3,
  // 2, 1, 2, 3, 1} sounds only as 2, 2, 2, 1.
  bool offbeat;  // the arpeggio plays between the beats only
  float padGain;
  // Music reads two entries per beat, so four beats use all eight and more than four would read
  // past the end. Garden, with three beats, gives six; the remaining two are zero and are not
  // read.
  std::array<int, 8> pattern;  // chord tones by index (0 root, 1 third, 2 fifth, 3 octave), -1 rest
  float brightness;            // low-pass cut-off, Hz
};

constexpr bool kMinor = true, kMajor = false;

// One per island, in the order of the islands.
const std::vector<Mood>& Moods() {
  // Built on the first call and kept for the rest of the run, so the references MoodOf returns
  // stay valid.
  static const std::vector<Mood> moods = {
      {"Meadow",
       96,
       4,
       {{60, kMajor}, {69, kMinor}, {65, kMajor}, {67, kMajor}},
       Wave::Sine,
       0,
       0.12f,
       0.55f,
       false,
       0.05f,
       {0, 1, 2, 3, 2, 1, 2, 1},
       4500},
      {"Tropical",
       108,
       4,
       {{65, kMajor}, {62, kMinor}, {70, kMajor}, {72, kMajor}},
       Wave::Sine,
       0,
       0.16f,
       0.5f,
       true,
       0.0f,
       {0, 2, 3, 2, 1, 2, 3, 1},
       4500},
      {"Autumn",
       80,
       4,
       {{69, kMinor}, {65, kMajor}, {72, kMajor}, {67, kMajor}},
       Wave::Triangle,
       0,
       0.35f,
       0.4f,
       false,
       0.12f,
       {0, -1, 2, 1, 3, -1, 2, -1},
       4500},
      // Bricks: a plucked square, the root struck again and again like a trowel.
      {"Brickworks",
       100,
       4,
       {{62, kMajor}, {59, kMinor}, {67, kMajor}, {69, kMajor}},
       Wave::Square,
       0,
       0.08f,
       0.3f,
       false,
       0.0f,
       {0, 0, 2, 0, 3, 0, 2, 1},
       3000},
      // Robots: a music box, an octave up, ticking along.
      {"Clockwork",
       112,
       4,
       {{67, kMajor}, {64, kMinor}, {72, kMajor}, {74, kMajor}},
       Wave::Sine,
       12,
       0.1f,
       0.4f,
       false,
       0.04f,
       {0, 2, 1, 2, 3, 2, 1, 2},
       6000},
      // The factory: a steady off-beat triangle in B flat.
      {"Quarry",
       90,
       4,
       {{58, kMajor}, {65, kMajor}, {63, kMajor}, {65, kMajor}},
       Wave::Triangle,
       0,
       0.2f,
       0.45f,
       true,
       0.08f,
       {0, 1, 2, 3, 2, 3, 1, 2},
       4000},
      // The mud: slow, sparse and murky, in E minor.
      {"Marsh",
       72,
       4,
       {{64, kMinor}, {60, kMajor}, {67, kMajor}, {62, kMajor}},
       Wave::Triangle,
       0,
       0.45f,
       0.35f,
       false,
       0.14f,
       {0, -1, -1, 2, -1, 1, -1, -1},
       3000},
      // The garden: a waltz on a flute-like sine.
      {"Garden",
       126,
       3,
       {{67, kMajor}, {72, kMajor}, {74, kMajor}, {67, kMajor}, {64, kMinor}, {72, kMajor}, {74, kMajor}, {67, kMajor}},
       Wave::Sine,
       12,
       0.25f,
       0.4f,
       false,
       0.06f,
       {0, -1, 2, -1, 1, 2},
       5000},
      // The land grid: a dusky, softened saw in D minor.
      {"Dunes",
       88,
       4,
       {{62, kMinor}, {70, kMajor}, {65, kMajor}, {72, kMajor}},
       Wave::Saw,
       0,
       0.15f,
       0.22f,
       false,
       0.06f,
       {0, 2, -1, 2, 3, -1, 2, 1},
       2500},
      // The finale: every colour at once, brighter and quicker, in E flat.
      {"Lantern",
       116,
       4,
       {{63, kMajor}, {60, kMinor}, {68, kMajor}, {70, kMajor}},
       Wave::Sine,
       0,
       0.14f,
       0.5f,
       false,
       0.08f,
       {0, 1, 2, 3, 3, 2, 1, 2},
       5500},
  };
  return moods;
}

// An unknown name gets the first mood rather than an error, so callers always have something to
// render.
const Mood& MoodOf(std::string_view name) {
  for (const Mood& m : Moods())
    if (m.name == name) return m;
  return Moods().front();
}

// Only the third depends on the flag: root 62 with index 1 gives 65 in minor and 66 in major. The
// mask keeps the index inside the table but would turn a rest (-1) into 3, the octave, so rests
// must be filtered out before the call.
int ChordTone(int root, bool minor, int index) {
  const int steps[] = {0, minor ? 3 : 4, 7, 12};
  return root + steps[index & 3];
}

// A mallet: the tone and a quieter, quicker fourth partial.
void AddNote(SoundClip& c, float at, Wave wave, int note, float gain, float decay) {
  synth::AddTone(c, at, wave, Hz(note), Hz(note), gain, {0.004f, 0, decay});
  // Four times the frequency is two octaves up: note 69 sounds at 440 Hz with a touch of 1760 Hz.
  // Dying away in a quarter of the time, it colours only the strike.
  synth::AddTone(c, at, Wave::Sine, Hz(note) * 4, Hz(note) * 4, gain * 0.12f, {0.001f, 0, decay * 0.25f});
}

// Renders one full pass through the chords. For Meadow, 96 bpm gives a beat of 0.625 s, a bar of
// 2.5 s and, with four chords, a loop of 10 s or 220500 samples. The tempo must not be zero, as
// the beat divides by it.
SoundClip Music(const Mood& m) {
  const float beat = 60 / m.bpm;
  const float bar = beat * float(m.beats);
  const float length = bar * float(m.chords.size());
  // Room for the last notes' tails, folded back onto the start so the loop is seamless.
  SoundClip c = synth::Silence(length + 2.5f, kMusicRate);
  for (size_t i = 0; i < m.chords.size(); ++i) {
    const auto [root, minor] = m.chords[i];
    const float start = bar * float(i);
    for (int b = 0; b < m.beats; b += 2)  // the strong beats: 1 and 3, or 1 of a waltz
      synth::AddTone(c, start + beat * float(b), Wave::Triangle, Hz(root - 24), Hz(root - 24), 0.5f,
                     {0.01f, beat * 0.8f, 0.2f});
    for (int e = 0; e < 2 * m.beats; ++e) {
      const int tone = m.pattern[size_t(e)];
      // Rests have to be dropped here, before ChordTone masks the index.
      if (tone < 0 || (m.offbeat && e % 2 == 0)) continue;
      AddNote(c, start + beat * 0.5f * float(e), m.lead, ChordTone(root, minor, tone) + m.leadShift, m.leadGain,
              m.leadDecay);
    }
    if (m.padGain > 0)
      for (int k = 0; k < 3; ++k) {
        // The pad holds root, third and fifth an octave below the chord, under the arpeggio.
        const float hz = Hz(ChordTone(root, minor, k) - 12);
        // In a four-beat bar the envelope gets one beat, two beats and half a beat. The middle
        // value would turn negative for a bar shorter than two beats.
        synth::AddTone(c, start, Wave::Sine, hz, hz, m.padGain, {beat, beat * float(m.beats - 2), beat * 0.5f});
      }
  }
  const size_t loop = size_t(length * kMusicRate);
  // Everything past the loop point is added to the opening, so the last notes ring on over the
  // first bar when the loop repeats. The loop must be longer than the 2.5 s tail or part of it
  // would be cut off by the resize; the shortest, Lantern, lasts about 8.3 s. Filtering and Finish
  // follow because the added tails change the peak.
  for (size_t i = loop; i < c.samples.size(); ++i) c.samples[i - loop] += c.samples[i];
  c.samples.resize(loop);
  synth::LowPass(c, m.brightness);
  return Finish(c, 0.5f);
}

}  // namespace

std::string MusicOf(std::string_view mood) { return "Music" + std::string(mood); }

// An exact, case-sensitive match; an empty name is not a mood.
bool IsMood(std::string_view mood) { return std::find(kMoods.begin(), kMoods.end(), mood) != kMoods.end(); }

void AddGameSounds(eng::Audio& audio) {
  if (audio.HasSound(sounds::Tap)) return;  // the last one added
  // Tap has to stay last: its presence is what the check above takes as proof that the whole table
  // was added. The table holds functions, not clips, so nothing is synthesised until the loop
  // below runs.
  const std::pair<std::string_view, SoundClip (*)()> effects[] = {
      {sounds::Suction, Suction},
      {sounds::Pop, Pop},
      {sounds::Full, Full},
      {sounds::Unload, Unload},
      {sounds::Coin, Coin},
      {sounds::CoinPickup, CoinPickup},
      {sounds::TrashPickup, TrashPickup},
      {sounds::BrickPickup, BrickPickup},
      {sounds::TrashDelivered, TrashDelivered},
      {sounds::Upgrade, Upgrade},
      {sounds::Refused, Refused},
      {sounds::GateExplode, GateExplode},
      {sounds::BrickPlaced, BrickPlaced},
      {sounds::ZoneComplete, ZoneComplete},
      {sounds::Horn, Horn},
      {sounds::Fanfare, Fanfare},
      {sounds::Tap, Tap},
  };
  for (const auto& [name, make] : effects) audio.AddSound(std::string(name), make());
}

SoundClip MakeMusic(std::string_view mood) { return Music(MoodOf(mood)); }

std::string AddMusic(eng::Audio& audio, std::string_view mood) {
  std::string name = MusicOf(mood);
  // The other loops go before the new one is rendered, so two full loops need not be held in the
  // bank together. A mood already there is kept and not rendered again.
  for (std::string_view other : kMoods)
    if (other != mood) audio.RemoveSound(MusicOf(other));
  if (!audio.HasSound(name)) audio.AddSound(name, MakeMusic(mood));
  return name;
}

}  // namespace game
