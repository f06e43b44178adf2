/*
 * Sums the voices into one buffer per bus, scales the music by a ducking factor and sends the
 * total through a limiter. Render cuts a block into slices, and RenderSlice mixes the voices,
 * drops those that ended and then finishes the output sample by sample. Set and Stop only change
 * what MixVoice glides towards, so they take effect as rendering goes on. Positions, gains,
 * ducking and limiter envelope carry over between calls.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Per-sample smoothing factors.
float Smoothing(float seconds) { return 1 - std::exp(-1 / (seconds * Mixer::kSampleRate)); }
// 0.008 s is about 353 samples, so a gain covers some 63% of the distance to its target in that
// time.
const float kGainGlide = Smoothing(0.008f);
const float kDuckDown = Smoothing(0.08f);
const float kDuckUp = Smoothing(0.6f);
const float kLimiterRelease = std::exp(-1 / (0.15f * Mixer::kSampleRate));
constexpr float kSilent = 1e-4f;

}  // namespace

VoiceId Mixer::Start(std::shared_ptr<const SoundClip> clip, VoiceSettings settings) {
  // An empty clip is refused here because MixVoice wraps loops by the clip's size, which must not
  // be zero.
  if (!clip || clip->samples.empty()) return 0;
  if (settings.bus == Bus::Effects) MakeRoomForEffect();
  Voice voice{nextId_++, std::move(clip), settings};
  // One-shots start at once (their attack is in the clip); loops fade in.
  voice.gain = settings.loop ? 0 : settings.volume;
  voices_.push_back(std::move(voice));
  return voices_.back().id;
}

void Mixer::MakeRoomForEffect() {
  // Loops and voices still fading out count towards the limit, but a loop is never picked for
  // removal.
  if (VoiceCount(Bus::Effects) < kMaxEffectVoices) return;
  // Voices are kept in start order: the first one-shot found is the oldest.
  auto oldest = std::find_if(voices_.begin(), voices_.end(),
                             [](const Voice& v) { return v.settings.bus == Bus::Effects && !v.settings.loop; });
  if (oldest != voices_.end()) voices_.erase(oldest);
}

Mixer::Voice* Mixer::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

void Mixer::Set(VoiceId id, float volume, float pitch) {
  if (Voice* v = Find(id); v && !v->stopping) {
    v->settings.volume = std::max(0.0f, volume);
    // The lower bound keeps the position moving forward, so a one-shot still reaches its end.
    v->settings.pitch = std::clamp(pitch, 0.05f, 8.0f);
  }
}

void Mixer::Stop(VoiceId id) {
  if (Voice* v = Find(id)) v->stopping = true;
}

void Mixer::StopAll() { voices_.clear(); }

bool Mixer::Playing(VoiceId id) const {
  const Voice* v = Find(id);
  // A voice that is fading out counts as not playing, though it is still in voices_ and still
  // heard.
  return v && !v->stopping;
}

int Mixer::VoiceCount(Bus bus) const {
  return int(std::count_if(voices_.begin(), voices_.end(), [bus](const Voice& v) { return v.settings.bus == bus; }));
}

void Mixer::SetBusVolume(Bus bus, float volume) { busVolume_[int(bus)] = std::clamp(volume, 0.0f, 1.0f); }

bool Mixer::MixVoice(Voice& v, float* bus, int count) {
  const std::vector<float>& s = v.clip->samples;
  const double size = double(s.size());
  // Clip samples per output sample: a 22050 Hz clip at pitch 2 gives 2 * 22050 / 44100 = 1.
  const double step = double(v.settings.pitch) * v.clip->sampleRate / kSampleRate;
  const float target = v.stopping ? 0 : v.settings.volume;
  for (int i = 0; i < count; ++i) {
    if (v.position >= size) {
      if (!v.settings.loop) return false;
      // fmod keeps the fraction, and also copes with a step longer than the whole clip.
      v.position = std::fmod(v.position, size);
    }
    const size_t at = size_t(v.position);
    const float frac = float(v.position - double(at));
    // The last sample of a loop blends into the first one, that of a one-shot into silence.
    const float next = at + 1 < s.size() ? s[at + 1] : (v.settings.loop ? s[0] : 0.0f);
    v.gain += (target - v.gain) * kGainGlide;
    bus[i] += v.gain * (s[at] + (next - s[at]) * frac);
    v.position += step;
  }
  // The glide only approaches zero, so a threshold ends the voice: from gain 1 that takes about 74
  // ms, checked once a slice.
  return !(v.stopping && v.gain < kSilent);
}

void Mixer::Render(float* out, int count) {
  // Short slices, so the ducking follows voices that start and end within a long block.
  constexpr int kSlice = 256;
  for (int done = 0; done < count; done += kSlice) RenderSlice(out + done, std::min(kSlice, count - done));
}

void Mixer::RenderSlice(float* out, int count) {
  effects_.assign(size_t(count), 0.0f);
  music_.assign(size_t(count), 0.0f);
  float effectsLoudness = 0;
  // The lambda mixes as well as filters: it runs once for each voice, and the survivors keep the
  // start order MakeRoomForEffect relies on.
  std::erase_if(voices_, [&](Voice& v) {
    const bool effect = v.settings.bus == Bus::Effects;
    // Counts the volume setting, not the actual signal. A stopping effect is left out, so the
    // music can begin to rise during its fade.
    if (effect && !v.stopping) effectsLoudness += v.settings.volume;
    return !MixVoice(v, effect ? effects_.data() : music_.data(), count);
  });
  const float duckTarget = effectsLoudness > 0.05f ? kDuckedMusic : 1.0f;
  const float duckRate = duckTarget < duck_ ? kDuckDown : kDuckUp;
  for (int i = 0; i < count; ++i) {
    duck_ += (duckTarget - duck_) * duckRate;
    const float mixed =
        kMasterGain * (effects_[i] * busVolume_[int(Bus::Effects)] + music_[i] * busVolume_[int(Bus::Music)] * duck_);
    // The envelope is never below the sample, so the gain brings the sample under the ceiling.
    limiterEnvelope_ = std::max(std::abs(mixed), limiterEnvelope_ * kLimiterRelease);
    // For example, a peak of 1.78 sets the envelope to 1.78 and the gain to 0.5, giving 0.89.
    const float gain = limiterEnvelope_ > kCeiling ? kCeiling / limiterEnvelope_ : 1.0f;
    out[i] = std::clamp(mixed * gain, -kCeiling, kCeiling);  // rounding can overshoot by a hair
  }
}

}  // namespace eng
