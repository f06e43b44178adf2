// Whole-file reads and writes through C stdio. The engine keeps iostreams out: in the
// browser build they pull in every locale facet, a sizeable share of the download.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// The file's bytes into out; false (errno set) if it can't be opened or read.
bool ReadFileBytes(const std::filesystem::path& file, std::string& out);
// The same from a file, a pipe or a device, cut off past maxBytes while reading, so one
// that never ends (/dev/zero, a FIFO) can't fill the memory. False with the reason in
// error: "not a file" for a folder, "more than the limit of N bytes", or the system's.
bool ReadFileBytes(const std::filesystem::path& file, std::string& out, size_t maxBytes, std::string& error);

enum class WriteMode { Replace, Append };
// Writes the bytes, replacing the file or appending to it; false if any step fails.
bool WriteFileBytes(const std::filesystem::path& file, std::string_view bytes, WriteMode mode);

}  // namespace eng
