/*
 * Turns requests by name into mixer voices and, once a frame, draws from the mixer as many samples
 * as the frame lasted and passes them to the sink. The three play calls differ only in settings
 * and trace text and meet in Start. The paused flag blocks both starting and rendering, so voices
 * hold their place until it clears.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {
std::string Record(std::string_view name, float volume, float pitch, bool loop) {
  char numbers[48];
  std::snprintf(numbers, sizeof numbers, "(%.2f, %.2f)", volume, pitch);
  return "sound " + std::string(name) + numbers + (loop ? " loop" : "");
}
}  // namespace

Audio::Audio(Engine& engine, std::shared_ptr<AudioSink> sink) : engine_(engine), sink_(std::move(sink)) {}

void Audio::AddSound(std::string name, SoundClip clip) {
  sounds_[std::move(name)] = std::make_shared<const SoundClip>(std::move(clip));
}

bool Audio::HasSound(std::string_view name) const { return sounds_.find(name) != sounds_.end(); }

void Audio::RemoveSound(std::string_view name) {
  if (auto it = sounds_.find(name); it != sounds_.end()) sounds_.erase(it);
}

VoiceId Audio::Play(std::string_view name, float volume, float pitch) {
  return Start(name, {volume, pitch, false, Mixer::Bus::Effects}, Record(name, volume, pitch, false));
}

VoiceId Audio::PlayLoop(std::string_view name, float volume, float pitch) {
  return Start(name, {volume, pitch, true, Mixer::Bus::Effects}, Record(name, volume, pitch, true));
}

VoiceId Audio::PlayMusic(std::string_view name, float volume) {
  return Start(name, {volume, 1, true, Mixer::Bus::Music}, "music " + std::string(name));
}

VoiceId Audio::Start(std::string_view name, Mixer::VoiceSettings settings, const std::string& record) {
  if (paused_) return 0;
  auto it = sounds_.find(name);
  if (it == sounds_.end()) {
    // emplace reports an insertion only the first time a name is missing, so a sound asked for
    // every frame warns once.
    if (warned_.emplace(name).second) engine_.log().Warning("No sound named \"" + std::string(name) + "\"");
    return 0;
  }
  engine_.Trace(record);
  return mixer_.Start(it->second, settings);
}

void Audio::EndFrame() {
  if (paused_) return;
  // At 1/144 s a frame owes about 306.25 samples: 306 are rendered and 0.25 is carried, so about
  // every fourth frame renders 307. The cap bounds the block after a long stall.
  owed_ += double(std::min(engine_.time().unscaledDeltaTime, Engine::kMaxDeltaTime)) * Mixer::kSampleRate;
  const int count = int(std::floor(owed_));
  if (count <= 0) return;
  owed_ -= count;
  block_.resize(size_t(count));
  // Rendered even without a sink, so voices still advance and one-shots end.
  mixer_.Render(block_.data(), count);
  if (sink_) sink_->Write(block_.data(), count);
}

void Audio::ApplicationPaused(bool paused) {
  paused_ = paused;
  if (sink_) sink_->SetPaused(paused);
}

}  // namespace eng
