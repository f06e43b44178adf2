// The player-facing texts of one language, read by key, from a table file of the assets
// folder (text/en.json):
//
//   {"language": "en",
//    "texts": {"hud.level": "Level {level}",
//              "gate.tip.way": {"one": "Bring {count} trash bag here ...", "other": "..."}}}
//
// A text names its numbers in braces; a text given as forms ("one", "other", and for
// other languages "zero", "two", "few", "many") picks its form by the number "count".
// Level data refers to a text as {"key": "hud.level"} wherever a text field goes.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"

namespace eng {

struct TextArg {
  std::string_view name;
  long long value;
};

class StringTable {
 public:
  // SceneLoadError naming shownName and the key for a malformed table.
  static StringTable FromJson(const Json& data, const std::string& shownName);
  // The table file, or an empty English table when there is none.
  static StringTable FromFile(const std::filesystem::path& file);

  const std::string& language() const { return language_; }
  bool Has(std::string_view key) const { return texts_.contains(key); }
  std::vector<std::string> Keys() const;
  // Adds the fallback's texts for the keys this table lacks, so a text added in English
  // shows in English until it is translated.
  void FillFrom(const StringTable& fallback);

  // The text with each {name} replaced by its argument; a key not in the table comes
  // back as itself, so a missing text shows where it is missing.
  std::string Format(std::string_view key, std::initializer_list<TextArg> args = {}) const;

 private:
  using Forms = std::map<std::string, std::string, std::less<>>;  // plural category -> text
  std::string language_ = "en";
  std::map<std::string, Forms, std::less<>> texts_;
};

// The plural category of n in a language (CLDR's integer rules): "one" or "other" in
// English, "one", "few" or "many" in Russian, only "other" in Japanese.
std::string_view PluralCategory(std::string_view language, long long n);

}  // namespace eng
