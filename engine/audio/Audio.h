// Sound as an engine service (engine.Get<Audio>()). The game adds its sounds by name
// once and then asks for them by name, with a volume and a pitch; the platform's sink
// plays what the mixer makes.
//
//   audio.AddSound("Pop", synth::Silence(0.1f));       // at start-up
//   audio.Play("Pop", 0.5f, 1.2f);                      // one-shot
//   VoiceId hum = audio.PlayLoop("Suction", 0.3f, 1);   // loops until stopped
//   audio.Set(hum, 0.4f, 1.3f);
//   audio.Stop(hum);
//
// At the end of every frame the mixer renders exactly the frame's time of sound (the
// unscaled frame time, carried over in whole samples) and hands it to the sink. While
// the application is paused nothing is rendered or started and the sink is paused.
// Each request is written to the engine's trace: "sound Pop(0.50, 1.20)", and
// "music Name" for music.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

namespace eng {

class Audio : public EngineSystem {
 public:
  explicit Audio(Engine& engine, std::shared_ptr<AudioSink> sink = nullptr);

  void AddSound(std::string name, SoundClip clip);
  bool HasSound(std::string_view name) const;
  // Forgets the sound; voices playing it play on to their end.
  void RemoveSound(std::string_view name);

  // 0 when the sound is unknown (a warning in the log, once per name) or while paused.
  VoiceId Play(std::string_view name, float volume = 1, float pitch = 1);
  VoiceId PlayLoop(std::string_view name, float volume = 1, float pitch = 1);
  // A loop on the music bus, which effects duck.
  VoiceId PlayMusic(std::string_view name, float volume = 1);
  void Set(VoiceId id, float volume, float pitch) { mixer_.Set(id, volume, pitch); }
  void Stop(VoiceId id) { mixer_.Stop(id); }
  bool Playing(VoiceId id) const { return mixer_.Playing(id); }

  bool paused() const { return paused_; }
  Mixer& mixer() { return mixer_; }
  void SetSink(std::shared_ptr<AudioSink> sink) { sink_ = std::move(sink); }
  AudioSink* sink() const { return sink_.get(); }

  void EndFrame() override;
  void ApplicationPaused(bool paused) override;

 private:
  VoiceId Start(std::string_view name, Mixer::VoiceSettings settings, const std::string& record);

  Engine& engine_;
  std::shared_ptr<AudioSink> sink_;
  Mixer mixer_;
  std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> sounds_;
  std::set<std::string, std::less<>> warned_;
  std::vector<float> block_;
  double owed_ = 0;  // samples due but not yet whole
  bool paused_ = false;
};

}  // namespace eng
