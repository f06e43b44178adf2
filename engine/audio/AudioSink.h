// Where the mixed sound goes: the sound card (desktop), the page's Web Audio context
// (web) or a file (headless). The engine mixes on the main thread, at the end of each
// frame, exactly the frame's time of sound, and hands it over here.
#pragma once

namespace eng {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // One block of mono samples in [-1, 1] at Mixer::kSampleRate.
  virtual void Write(const float* samples, int count) = 0;
  // The application went to the background (true) or came back (false).
  virtual void SetPaused(bool paused) {}
};

}  // namespace eng
