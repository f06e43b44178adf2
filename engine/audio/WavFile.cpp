/*
 * Streams samples to disk behind a 44-byte header that is written twice: first with empty sizes to
 * reserve its place, then over itself in Close, once the sample count is known. All bytes pass
 * through Put, which does nothing once an error is recorded.
 */
#include "engine/audio/WavFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace eng {

namespace {

// Lowest byte first whatever the machine's own order: 44100 in four bytes is 44 AC 00 00 in hex.
void Little(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = uint8_t((value >> (8 * i)) & 0xff);
}

// A WAV file's sizes are written back at its start when it ends, so a pipe can't take
// one; opening one nobody reads would also block the run. Opened without waiting for
// the same reason, should a pipe appear in between.
std::FILE* OpenForWriting(const std::filesystem::path& file) {
  const std::string name = "can't write the sound file " + file.string() + ": ";
  struct stat info {};
  // A failing stat, as for a file that doesn't exist yet, is no error here: open creates the file
  // or gives the reason.
  if (::stat(file.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)))
    throw std::runtime_error(name + "it is a pipe, and a WAV file's sizes are written back at its start");
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) throw std::runtime_error(name + std::strerror(errno));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* out = ::fdopen(fd, "wb");
  // fdopen owns the descriptor only if it succeeds, so here it must still be closed.
  if (!out) {
    ::close(fd);
    throw std::runtime_error(name + std::strerror(errno));
  }
  return out;
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file, int sampleRate)
    : file_(file), out_(OpenForWriting(file)), sampleRate_(sampleRate) {
  WriteHeader();
}

// Nobody sees the result here; a caller that needs to know of a failure calls Close first.
WavWriter::~WavWriter() { Close(); }

// Reads errno, so it must directly follow the call that failed. The first reason is kept, as later
// ones tend to be its consequences.
void WavWriter::Fail(const std::string& what) {
  if (error_.empty()) error_ = "can't " + what + " " + file_.string() + ": " + std::strerror(errno);
}

void WavWriter::Put(const void* bytes, size_t size) {
  if (failed()) return;
  if (std::fwrite(bytes, 1, size, out_) != size) Fail("write the sound file");
}

void WavWriter::WriteHeader() {
  // Capped so that adding 36, the header bytes counted in the RIFF size, still fits 32 bits. 44100
  // samples give 88200 and 88236.
  const uint32_t dataBytes = uint32_t(std::min<int64_t>(samples_ * 2, 0xffffffffLL - 36));
  uint8_t header[44];
  std::memcpy(header, "RIFF", 4);
  Little(header + 4, 36 + dataBytes, 4);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  Little(header + 16, 16, 4);  // format block size
  Little(header + 20, 1, 2);   // PCM
  Little(header + 22, 1, 2);   // mono
  Little(header + 24, uint32_t(sampleRate_), 4);
  Little(header + 28, uint32_t(sampleRate_) * 2, 4);  // bytes per second
  Little(header + 32, 2, 2);                          // bytes per sample frame
  Little(header + 34, 16, 2);                         // bits per sample
  std::memcpy(header + 36, "data", 4);
  Little(header + 40, dataBytes, 4);
  Put(header, sizeof header);
}

void WavWriter::Write(const float* samples, int count) {
  if (!out_ || failed()) return;
  std::vector<uint8_t> bytes(size_t(std::max(count, 0)) * 2);
  for (int i = 0; i < count; ++i) {
    // Clamped before scaling, so the result fits 16 bits: 0.5 becomes 16384, and -1 becomes
    // -32767.
    const auto v = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    Little(&bytes[size_t(i) * 2], uint16_t(v), 2);
  }
  Put(bytes.data(), bytes.size());
  samples_ += std::max(count, 0);
}

// Flushes before rewinding, so a failure to write buffered samples is reported as such. The file
// is closed even after an error, and a second call just repeats the verdict.
bool WavWriter::Close() {
  if (!out_) return !failed();
  if (!failed() && std::fflush(out_) != 0) Fail("write the sound file");
  if (!failed() && std::fseek(out_, 0, SEEK_SET) != 0) Fail("rewind to finish the header of");
  WriteHeader();
  if (!failed() && std::fflush(out_) != 0) Fail("write the sound file");
  if (std::fclose(out_) != 0) Fail("write the sound file");
  out_ = nullptr;
  return !failed();
}

}  // namespace eng
