/*
 * Tracks the loudest absolute sample and the running count, and passes the samples on to a WAV
 * writer when a file was named.
 */
#include "engine/platform/headless/AudioRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"

namespace eng {

AudioRecorder::AudioRecorder(const std::filesystem::path& file) {
  if (!file.empty()) wav_ = std::make_unique<WavWriter>(file, Mixer::kSampleRate);
}

void AudioRecorder::Write(const float* samples, int count) {
  for (int i = 0; i < count; ++i) peak_ = std::max(peak_, std::abs(samples[i]));
  count_ += count;
  if (wav_) wav_->Write(samples, count);
}

// Without a writer nothing can fail, so this is true.
bool AudioRecorder::Close() { return !wav_ || wav_->Close(); }

}  // namespace eng
