// The game's string table against its users and its own voice: every key that code or
// level data names is in it, and every text keeps to sentence case and the game's
// nouns (assets/text/README.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/scene/StringTable.h"

namespace {

namespace fs = std::filesystem;
using eng::Json;

const eng::StringTable& Table() {
  static const eng::StringTable table = eng::StringTable::FromFile("assets/text/en.json");
  return table;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void KeysIn(const Json& j, std::set<std::string>& keys) {
  if (j.is_object()) {
    if (j.size() == 1 && j.contains("key") && j["key"].is_string()) keys.insert(j["key"].get<std::string>());
    for (const auto& [name, value] : j.items()) KeysIn(value, keys);
  } else if (j.is_array()) {
    for (const Json& value : j) KeysIn(value, keys);
  }
}

TEST(Texts, EveryKeyThatCodeOrLevelDataNamesIsInTheTable) {
  ASSERT_FALSE(Table().Keys().empty());
  // Code: the key literals of each Phrase(...) call, ternaries included.
  const std::regex call(R"(Phrase\([^;]*)"), key(R"re("([a-z_]+(\.[a-z_]+)+)")re");
  std::set<std::string> fromCode;
  for (const char* dir : {"game", "apps"})
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
      const std::string text = Read(entry.path());
      for (auto c = std::sregex_iterator(text.begin(), text.end(), call); c != std::sregex_iterator(); ++c) {
        const std::string args = c->str();
        for (auto k = std::sregex_iterator(args.begin(), args.end(), key); k != std::sregex_iterator(); ++k)
          fromCode.insert((*k)[1]);
      }
    }
  EXPECT_TRUE(fromCode.contains("gate.tip.way")) << "the scan finds no calls";
  for (const std::string& k : fromCode) EXPECT_TRUE(Table().Has(k)) << "code phrases \"" << k << "\"";

  std::set<std::string> fromData;
  for (const auto& entry : fs::recursive_directory_iterator("assets"))
    if (entry.path().extension() == ".json" && entry.path().parent_path().filename() != "text")
      KeysIn(Json::parse(Read(entry.path())), fromData);
  EXPECT_TRUE(fromData.contains("hint.tank_full")) << "the scan finds no keys";
  for (const std::string& k : fromData) EXPECT_TRUE(Table().Has(k)) << "level data names \"" << k << "\"";
}

// Every form of every text, as written in the file.
std::vector<std::pair<std::string, std::string>> AllTexts() {
  std::vector<std::pair<std::string, std::string>> texts;
  const Json file = Json::parse(Read("assets/text/en.json"));
  for (const auto& [k, value] : file["texts"].items()) {
    if (value.is_string())
      texts.emplace_back(k, value.get<std::string>());
    else
      for (const auto& [form, text] : value.items()) texts.emplace_back(k + "." + form, text.get<std::string>());
  }
  return texts;
}

TEST(Texts, EveryTextIsInSentenceCase) {
  // Names keep their capital: the game's and the upgrades' as their buttons show them.
  // Each language's own name as its speakers write it.
  const std::set<std::string> names = {"Tidy", "Isles", "Capacity", "Power", "Range", "Brasil", "Indonesia",
                                       // the browsers the page suggests
                                       "Chrome", "Safari", "Firefox", "WebGL"};
  const std::regex word(R"([A-Za-z]+|[.!?:])");
  for (const auto& [k, text] : AllTexts()) {
    bool sentenceStart = true;
    for (auto w = std::sregex_iterator(text.begin(), text.end(), word); w != std::sregex_iterator(); ++w) {
      const std::string token = w->str();
      if (token == "." || token == "!" || token == "?" || token == ":") {
        sentenceStart = token != ":";
        continue;
      }
      if (!sentenceStart && std::isupper(static_cast<unsigned char>(token[0]))) {
        EXPECT_TRUE(names.contains(token)) << k << ": \"" << text << "\" capitalises \"" << token << "\"";
      }
      if (token.size() > 1) {
        EXPECT_FALSE(std::isupper(static_cast<unsigned char>(token[1])))
            << k << ": \"" << text << "\" shouts \"" << token << "\"";
      }
      sentenceStart = false;
    }
  }
}

TEST(Texts, OneNounForEachThing) {
  struct Rule {
    const char* pattern;
    const char* instead;
  };
  const Rule rules[] = {
      {R"(\b(junk|dirt|pieces?)\b)", "litter"},          {R"(\b(bag|bags|container)\b)", "tank (or trash bag)"},
      {R"(\btrash(es)?\b(?! bags?\b))", "trash bag(s)"}, {R"(\bland marks?\b)", "landmark(s)"},
      {R"(\bunlock this gate\b)", "open this gate"},
  };
  for (const auto& [k, text] : AllTexts())
    for (const Rule& rule : rules) {
      // "trash bag" is one noun: take it out before looking for a lone "bag".
      std::string plain = std::regex_replace(text, std::regex(R"(\b[Tt]rash (bags?)\b)"), "trash_$1");
      if (std::string(rule.pattern).find("trash") != std::string::npos) plain = text;
      const std::regex re(rule.pattern, std::regex::icase);
      EXPECT_FALSE(std::regex_search(plain, re)) << k << ": \"" << text << "\" should say " << rule.instead;
    }
}

}  // namespace
