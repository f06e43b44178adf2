/*
 * Streams samples to disk behind a header that first states zero data. Write appends and counts
 * samples, and Close returns to the start to write the header again with the final sizes. Close
 * does nothing on a file already closed, so the destructor can follow an explicit call.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace eng {

namespace {
void Put(std::ofstream& out, uint32_t value, int bytes) {
  // Lowest byte first on any machine: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
  for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xff));
}
}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file, int sampleRate)
    : out_(file, std::ios::binary | std::ios::trunc), sampleRate_(sampleRate) {
  if (!out_) throw std::runtime_error("can't write the sound file " + file.string());
  WriteHeader();
}

WavWriter::~WavWriter() { Close(); }

void WavWriter::WriteHeader() {
  // Capped so that adding 36 still fits the 32-bit size field.
  const uint32_t dataBytes = uint32_t(std::min<int64_t>(samples_ * 2, 0xffffffffLL - 36));
  out_.write("RIFF", 4);
  Put(out_, 36 + dataBytes, 4);
  out_.write("WAVEfmt ", 8);
  Put(out_, 16, 4);               // format block size
  Put(out_, 1, 2);                // PCM
  Put(out_, 1, 2);                // mono
  Put(out_, uint32_t(sampleRate_), 4);
  Put(out_, uint32_t(sampleRate_) * 2, 4);  // bytes per second
  Put(out_, 2, 2);                // bytes per sample frame
  Put(out_, 16, 2);               // bits per sample
  out_.write("data", 4);
  Put(out_, dataBytes, 4);
}

void WavWriter::Write(const float* samples, int count) {
  if (!out_.is_open()) return;
  std::vector<char> bytes(size_t(std::max(count, 0)) * 2);
  for (int i = 0; i < count; ++i) {
    // Both extremes map to 32767 in size, so -32768 is never written; 0.5 becomes 16384.
    const auto v = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    bytes[size_t(i) * 2] = char(uint16_t(v) & 0xff);
    bytes[size_t(i) * 2 + 1] = char(uint16_t(v) >> 8);
  }
  out_.write(bytes.data(), std::streamsize(bytes.size()));
  samples_ += std::max(count, 0);
}

void WavWriter::Close() {
  if (!out_.is_open()) return;
  // The header has a fixed length of 44 bytes, so rewriting it leaves the samples untouched.
  out_.seekp(0);
  WriteHeader();
  out_.close();
}

}  // namespace eng
