// Sound in the browser: a Web Audio context, made on the player's first touch (browsers
// refuse to start one earlier), into which each frame's samples are scheduled back to
// back a few dozen milliseconds ahead. The context is suspended while the application
// is paused (the page hidden) and resumed when it comes back. Before the first touch
// the samples are dropped: the game keeps time and nothing piles up.
#pragma once
#include "engine/audio/AudioSink.h"

namespace eng {

class WebAudio : public AudioSink {
 public:
  WebAudio();  // listens for the first touch
  void Write(const float* samples, int count) override;
  void SetPaused(bool paused) override;
};

}  // namespace eng
