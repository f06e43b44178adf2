// Writes mono 16-bit PCM WAV files as the samples come, so a long run never holds its
// whole sound in memory. The header's sizes are filled in by Close (or the destructor).
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace eng {

class WavWriter {
 public:
  // Throws std::runtime_error when the file can't be created.
  WavWriter(const std::filesystem::path& file, int sampleRate);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Samples in [-1, 1]; anything beyond is clamped.
  void Write(const float* samples, int count);
  void Close();
  int64_t sampleCount() const { return samples_; }

 private:
  void WriteHeader();

  std::ofstream out_;
  int sampleRate_;
  int64_t samples_ = 0;
};

}  // namespace eng
