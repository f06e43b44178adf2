// Mixes the playing voices into one mono stream. Every platform plays what this makes,
// and headless runs write the same samples to a file, so what a test hears is what a
// player hears.
//
// Two buses: effects and music. Music is ducked (made quieter) while effects play. At
// most kMaxEffectVoices effects sound at once: a new one takes the place of the oldest
// one-shot. A limiter after the buses keeps every sample at or below kCeiling, so no
// burst of sounds can clip.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace eng {

using VoiceId = uint32_t;  // 0 is no voice

class Mixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kMaxEffectVoices = 24;
  static constexpr float kCeiling = 0.89f;      // about -1 dB below full scale
  static constexpr float kMasterGain = 0.8f;    // before the limiter
  static constexpr float kDuckedMusic = 0.45f;  // music's share while effects play

  enum class Bus { Effects, Music };
  struct VoiceSettings {
    float volume = 1;
    float pitch = 1;  // playback speed: 2 is an octave up
    bool loop = false;
    Bus bus = Bus::Effects;
  };

  VoiceId Start(std::shared_ptr<const SoundClip> clip, VoiceSettings settings);
  // Changes glide over a few milliseconds, so a loop can follow the game smoothly.
  void Set(VoiceId id, float volume, float pitch);
  // Fades the voice out over a few milliseconds.
  void Stop(VoiceId id);
  void StopAll();
  bool Playing(VoiceId id) const;
  int VoiceCount(Bus bus) const;
  void SetBusVolume(Bus bus, float volume);

  // Mixes count samples into out (overwriting it) and moves every voice on.
  void Render(float* out, int count);

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const SoundClip> clip;
    VoiceSettings settings;
    double position = 0;  // in the clip's samples
    float gain = 0;       // follows settings.volume
    bool stopping = false;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void MakeRoomForEffect();
  // Adds one voice into the bus buffer; false once it has ended.
  bool MixVoice(Voice& voice, float* bus, int count);
  void RenderSlice(float* out, int count);

  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  float busVolume_[2] = {1, 1};
  float duck_ = 1;
  float limiterEnvelope_ = 0;
  std::vector<float> effects_, music_;
};

}  // namespace eng
