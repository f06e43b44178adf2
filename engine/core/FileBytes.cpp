/*
 * Reads and writes whole files in binary mode and reports failure as false.
 */
#include "engine/core/FileBytes.h"

#include <cstdio>

namespace eng {

bool ReadFileBytes(const std::filesystem::path& file, std::string& out) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  out.clear();
  char buffer[16384];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  // fread returns 0 both at the end and on an error; ferror tells them apart and needs the file
  // still open.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool WriteFileBytes(const std::filesystem::path& file, std::string_view bytes, WriteMode mode) {
  std::FILE* f = std::fopen(file.c_str(), mode == WriteMode::Append ? "ab" : "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes buffered bytes, so a write can still fail here.
  return std::fclose(f) == 0 && written;
}

}  // namespace eng
