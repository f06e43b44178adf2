// Sound on the desktop: the default output device through SDL's audio queue. The
// engine hands over each frame's samples on the main thread; a short head start keeps
// the device from running dry between frames. Without a device the game plays
// silently.
#pragma once
#include <cstdint>

#include "engine/audio/AudioSink.h"
#include "engine/core/Log.h"

namespace eng {

class SdlAudio : public AudioSink {
 public:
  explicit SdlAudio(Log& log);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void Write(const float* samples, int count) override;
  void SetPaused(bool paused) override;
  bool open() const { return device_ != 0; }

 private:
  uint32_t device_ = 0;
};

}  // namespace eng
