/*
 * Reads and writes whole files, each function opening and closing its own handle. The plain read
 * and the write use C stdio, while the bounded read works on a POSIX descriptor and reports why it
 * failed.
 */
#include "engine/core/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

bool ReadFileBytes(const std::filesystem::path& file, std::string& out) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  // A failed open leaves out untouched, but a read error leaves the bytes read so far in it.
  out.clear();
  char buffer[16384];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool ReadFileBytes(const std::filesystem::path& file, std::string& out, size_t maxBytes, std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  bool ok = !folder;
  if (folder) error = "not a file";
  out.clear();
  char buffer[16384];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data arrived, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      if (!ok) error = std::strerror(errno);
      break;
    }
    out.append(buffer, static_cast<size_t>(n));
    // Exactly maxBytes is accepted. Checking after the append lets out pass the limit by at most
    // one buffer before it is cleared.
    if (out.size() > maxBytes) {
      ok = false;
      error = "more than the limit of " + std::to_string(maxBytes) + " bytes";
    }
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

bool WriteFileBytes(const std::filesystem::path& file, std::string_view bytes, WriteMode mode) {
  std::FILE* f = std::fopen(file.c_str(), mode == WriteMode::Append ? "ab" : "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing comes first in the expression so it happens even after a short write; it also flushes,
  // which can reveal a failure fwrite did not.
  return std::fclose(f) == 0 && written;
}

}  // namespace eng
