// Writes mono 16-bit PCM WAV files as the samples come, so a long run never holds its
// whole sound in memory. The header's sizes are filled in by Close (or the destructor).
//
// Every write is checked: a full disk or a file that can't be rewound to finish the
// header makes Close return false with the reason in error(), so a caller never takes
// a cut-off file for a whole one. After the first failure nothing more is written.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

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
  // True when every sample and the finished header reached the file.
  bool Close();
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  int64_t sampleCount() const { return samples_; }

 private:
  void WriteHeader();
  void Put(const void* bytes, size_t size);
  void Fail(const std::string& what);

  std::filesystem::path file_;
  std::FILE* out_ = nullptr;
  int sampleRate_;
  int64_t samples_ = 0;
  std::string error_;
};

}  // namespace eng
