// Reading level and asset files as JSON, with errors a level designer can act on.
#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Reflect.h"

namespace eng {

// The whole file as text; SceneLoadError naming shownName if it can't be read.
std::string ReadTextFile(const std::filesystem::path& file, const std::string& shownName);
// SceneLoadError with the line and column of the fault if text is not JSON.
Json ParseJsonText(const std::string& text, const std::string& shownName);

// 1-based line and column of the byte at offset (0-based) in text.
struct TextPosition {
  size_t line = 1;
  size_t column = 1;
};
TextPosition PositionOf(const std::string& text, size_t offset);

}  // namespace eng
