#include "engine/platform/desktop/SdlAudio.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace eng {

namespace {
constexpr double kHeadStart = 0.05;  // seconds queued ahead after a start or a gap
constexpr double kMostAhead = 0.25;  // more than this queued: the frame clock ran fast
double Queued(SDL_AudioDeviceID device) {
  return double(SDL_GetQueuedAudioSize(device)) / sizeof(float) / Mixer::kSampleRate;
}
}  // namespace

SdlAudio::SdlAudio(Log& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Info(std::string("No sound: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);  // SDL converts to what the device takes
  if (device_ == 0) {
    log.Info(std::string("No sound device: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Write(const float* samples, int count) {
  if (device_ == 0 || count <= 0) return;
  const double queued = Queued(device_);
  if (queued > kMostAhead) return;
  if (queued < 0.01) {
    const std::vector<float> silence(size_t(kHeadStart * Mixer::kSampleRate), 0.0f);
    SDL_QueueAudio(device_, silence.data(), Uint32(silence.size() * sizeof(float)));
  }
  SDL_QueueAudio(device_, samples, Uint32(count * sizeof(float)));
}

void SdlAudio::SetPaused(bool paused) {
  if (device_ == 0) return;
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  if (!paused) SDL_ClearQueuedAudio(device_);  // nothing stale after the absence
}

}  // namespace eng
