// A sound as the mixer plays it: mono samples in [-1, 1] at their own rate.
#pragma once
#include <vector>

namespace eng {

struct SoundClip {
  int sampleRate = 44100;
  std::vector<float> samples;
  double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
};

}  // namespace eng
