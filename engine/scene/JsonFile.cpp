#include "engine/scene/JsonFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/scene/SceneLoadError.h"

namespace eng {

std::string ReadTextFile(const std::filesystem::path& file, const std::string& shownName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    bool missing = !std::filesystem::exists(file, ec);
    throw SceneLoadError(shownName + (missing ? ": no such file" : ": not a file"));
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) throw SceneLoadError(shownName + ": can't read the file: " + std::strerror(errno));
  return text.str();
}

TextPosition PositionOf(const std::string& text, size_t offset) {
  offset = std::min(offset, text.size());
  TextPosition p;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

// nlohmann's message without its own "[json.exception...] parse error at ...: " head.
static std::string Reason(const std::string& what) {
  size_t colon = what.find(": ");
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

Json ParseJsonText(const std::string& text, const std::string& shownName) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // byte counts the characters read, up to and including the offending one.
    TextPosition p = PositionOf(text, e.byte > 0 ? e.byte - 1 : 0);
    throw SceneLoadError(shownName + ": line " + std::to_string(p.line) + ", column " + std::to_string(p.column) +
                         ": " + Reason(e.what()));
  }
}

}  // namespace eng
