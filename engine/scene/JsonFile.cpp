/*
 * Reads a file into text and parses it, turning failures of either step into a SceneLoadError that
 * starts with the shown name.
 */
#include "engine/scene/JsonFile.h"

#include <cerrno>
#include <cstring>

#include "engine/core/FileBytes.h"
#include "engine/scene/SceneLoadError.h"

namespace eng {

std::string ReadTextFile(const std::filesystem::path& file, const std::string& shownName, const JsonLimits& limits) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    // Asked just to choose between the two messages.
    bool missing = !std::filesystem::exists(file, ec);
    throw SceneLoadError(shownName + (missing ? ": no such file" : ": not a file"));
  }
  // Checked before reading, so a huge file is never loaded into memory.
  const auto size = std::filesystem::file_size(file, ec);
  // If the size can't be found out, this check is passed over and the read decides.
  if (!ec && size > limits.maxBytes)
    throw SceneLoadError(shownName + ": the file is " + std::to_string(size) + " bytes, more than the limit of " +
                         std::to_string(limits.maxBytes));
  std::string text;
  if (!ReadFileBytes(file, text)) throw SceneLoadError(shownName + ": can't read the file: " + std::strerror(errno));
  return text;
}

Json ParseJsonText(const std::string& text, const std::string& shownName, const JsonLimits& limits) {
  try {
    // ReadJson doesn't know the file, so its message gets the name in front here.
    return ReadJson(text, limits);
  } catch (const JsonReadError& e) {
    throw SceneLoadError(shownName + ": " + e.what());
  }
}

}  // namespace eng
