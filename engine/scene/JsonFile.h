// Reading level and asset files as JSON, with errors a level designer can act on.
// Every file is read within the limits of JsonReader.h.
#pragma once
#include <filesystem>
#include <string>

#include "engine/core/JsonReader.h"

namespace eng {

// The whole file as text; SceneLoadError naming shownName if it can't be read or is
// larger than the limits allow.
std::string ReadTextFile(const std::filesystem::path& file, const std::string& shownName,
                         const JsonLimits& limits = {});
// SceneLoadError with the line and column of the fault (or the path of the value for a
// breached limit or a repeated key) if text is not JSON within the limits.
Json ParseJsonText(const std::string& text, const std::string& shownName, const JsonLimits& limits = {});

}  // namespace eng
