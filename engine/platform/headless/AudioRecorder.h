// The headless platform's sound output: what the mixer makes for each frame goes to a
// WAV file (--audio-out), sample for sample what a player would hear. The recorder
// also notes the loudest sample, for tests.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSink.h"
#include "engine/audio/WavFile.h"

namespace eng {

class AudioRecorder : public AudioSink {
 public:
  // Without a file only the figures are kept. Throws std::runtime_error when the file
  // can't be created.
  explicit AudioRecorder(const std::filesystem::path& file = {});
  void Write(const float* samples, int count) override;
  // False when the file didn't get every sample and its header (a full disk, say);
  // error() says why.
  bool Close();
  std::string error() const { return wav_ ? wav_->error() : std::string(); }
  float peak() const { return peak_; }
  int64_t sampleCount() const { return count_; }

 private:
  std::unique_ptr<WavWriter> wav_;
  float peak_ = 0;
  int64_t count_ = 0;
};

}  // namespace eng
