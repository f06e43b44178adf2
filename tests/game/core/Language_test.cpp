// Which language the game speaks (the device's, the player's saved choice) and the
// translated tables against the English one.
#include "game/core/Language.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/PlatformInfo.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/StringTable.h"
#include "engine/ui/FontAtlas.h"

namespace {

using game::kLanguages;

// Tags match without regard to case, to "-" or "_", or to an encoding or modifier after them. The
// list's order decides, except that Traditional Chinese waits: "zh-TW" before "es" gives Spanish,
// and gives Simplified Chinese only when no other entry matches.
TEST(Language, TheDeviceListPicksTheFirstLanguageTheGameSpeaks) {
  struct Case {
    std::vector<std::string> device;
    std::string_view expected;
  } cases[] = {
      {{"de-DE"}, "de"},
      {{"de_AT.UTF-8"}, "de"},
      {{"fr-CA", "en-US"}, "fr"},
      {{"pt-PT"}, "pt-BR"},
      {{"pt"}, "pt-BR"},
      {{"es-419"}, "es"},
      {{"in-ID"}, "id"},
      {{"it_IT@euro"}, "it"},
      {{"tr_TR.UTF-8"}, "tr"},
      {{"RU"}, "ru"},
      {{"sv-SE", "ru-RU"}, "ru"},  // an unknown first language gives way to the next
      {{"sv-SE", "nb-NO"}, "en"},  // nothing known: English
      {{}, "en"},
      {{"C", "POSIX", "fr_FR"}, "fr"},  // the C locale names no language
      {{"de_DE@euro"}, "de"},
      {{"zh-TW", "es"}, "es"},  // Traditional Chinese does not take Simplified first
      {{"zh-TW"}, "zh-CN"},     // ...but reads it rather than English
      {{"zh-Hant-HK", "sv"}, "zh-CN"},
      {{"zh-Hans-HK", "es"}, "zh-CN"},  // Simplified script in Hong Kong
      {{"zh-SG"}, "zh-CN"},
      {{"zh"}, "zh-CN"},
      {{"zh_CN.UTF-8"}, "zh-CN"},
      {{"ja-JP", "de"}, "ja"},
      {{"ja"}, "ja"},
      {{"ko-KR", "en"}, "ko"},
      {{"ko_KR.UTF-8"}, "ko"},
  };
  for (const Case& c : cases) {
    // Joins the device's tags for the failure message, since the cases have no names.
    std::string shown;
    for (const auto& tag : c.device) shown += tag + " ";
    EXPECT_EQ(game::MatchDeviceLanguage(c.device), c.expected) << shown;
  }
}

// The choice is saved as a number, with 0 for following the device. The device speaks Russian
// here, so each "ru" below shows that the device was asked and each other result that the save
// was.
TEST(Language, TheSavedChoiceWinsOverTheDeviceAndZeroFollowsItAgain) {
  eng::Engine engine;
  auto& prefs = engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
  engine.Provide(std::make_shared<eng::PlatformInfo>(eng::PlatformInfo{.languages = {"ru-RU"}}));
  EXPECT_EQ(game::ChosenLanguage(engine), "ru");

  game::SaveLanguageChoice(engine, "de");
  EXPECT_EQ(game::ChosenLanguage(engine), "de");
  // A real choice must be above 0, or it would read as no choice.
  EXPECT_GT(prefs.GetInt(game::kLanguageKey), 0);

  game::SaveLanguageChoice(engine, "zh-CN");
  EXPECT_EQ(game::ChosenLanguage(engine), "zh-CN");
  // Numbers already in players' saves must keep their meaning: 9 has to stay Indonesian however
  // many languages are added, or an update would switch the language of old saves.
  prefs.SetInt(game::kLanguageKey, 9);  // saved before Japanese, Korean and Chinese shipped
  EXPECT_EQ(game::ChosenLanguage(engine), "id");

  // A number beyond the known languages falls back to the device's list instead of failing.
  prefs.SetInt(game::kLanguageKey, 999);  // a save from a build with more languages
  EXPECT_EQ(game::ChosenLanguage(engine), "ru");

  // The empty code clears the choice by storing 0.
  game::SaveLanguageChoice(engine, "");
  EXPECT_EQ(prefs.GetInt(game::kLanguageKey), 0);
  EXPECT_EQ(game::ChosenLanguage(engine), "ru");
}

// Binary mode keeps the bytes as they are on disk, which the glyph test decodes by hand. A file
// that cannot be opened reads as empty text. The paths are relative, so the tests must run from
// the directory that holds assets.
std::string Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every shipped table, held to the English one.
const std::vector<std::string>& TableFiles() {
  // Built once from kLanguages, so a language added there is checked without touching this test,
  // and fails until its table exists.
  static const std::vector<std::string> files = [] {
    std::vector<std::string> f;
    for (std::string_view code : kLanguages) f.push_back("assets/text/" + std::string(code) + ".json");
    return f;
  }();
  return files;
}

// Gives the names without their braces, as a set: a translation may reorder or repeat them, but
// not drop, add or rename one. Only lower-case letters, digits and underscores count as a name.
std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> names;
  static const std::regex brace(R"(\{([a-z0-9_]+)\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), brace); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1]);
  return names;
}

// The forms a language's plural rules can pick for the counts a player sees.
std::set<std::string> FormsNeeded(std::string_view code) {
  // Asks the plural rules themselves instead of listing forms by hand. Going up to 200 takes in
  // the teens and numbers such as 21 and 111, where Russian changes form. Russian yields one, few
  // and many, while Japanese yields just "other".
  std::set<std::string> forms;
  for (long long n = 0; n <= 200; ++n) forms.insert(std::string(eng::PluralCategory(code, n)));
  return forms;
}

// Compares in both directions: each English key must be translated, and a table may hold no key
// that English lacks, which catches misspelt and left-over ones. Failures do not stop the loops,
// so one run lists the gaps of all the tables.
TEST(Language, EveryLanguageHasEveryTextWithTheSameNumbersAndItsPluralForms) {
  const eng::Json english = eng::Json::parse(Read("assets/text/en.json"))["texts"];
  for (const std::string& file : TableFiles()) {
    SCOPED_TRACE(file);
    const eng::Json table = eng::Json::parse(Read(file));
    const std::string code = table["language"].get<std::string>();
    EXPECT_NE(file.find("/" + code + ".json"), std::string::npos) << "the file names another language";
    eng::StringTable::FromJson(table, file);  // well formed
    const eng::Json& texts = table["texts"];
    for (const auto& [key, value] : english.items()) {
      if (key.starts_with("language.")) continue;  // each language's own name, the same everywhere
      if (!texts.contains(key)) {
        ADD_FAILURE() << "no \"" << key << "\"";
        continue;
      }
      const eng::Json& translated = texts[key];
      // For a counted text the English "other" form stands as the reference for all translated
      // forms.
      const std::string englishText = value.is_string() ? value.get<std::string>() : value["other"].get<std::string>();
      // Holds each form to the same placeholders, so a "one" form that spells out the number
      // instead of using {count} fails.
      auto check = [&](const std::string& form, const std::string& text) {
        EXPECT_EQ(Placeholders(text), Placeholders(englishText)) << key << "." << form << ": " << text;
        EXPECT_FALSE(text.empty()) << key;
      };
      // A plain string can stand for a counted text only where the language has a single form, as
      // in Japanese.
      if (translated.is_string()) {
        if (value.is_object() && FormsNeeded(code).size() > 1)
          ADD_FAILURE() << key << " counts something: it needs its plural forms";
        check("other", translated.get<std::string>());
      } else {
        for (const std::string& form : FormsNeeded(code)) {
          EXPECT_TRUE(translated.contains(form)) << key << " lacks the \"" << form << "\" form";
        }
        // Checks the forms that are present, not just the needed ones, so a Russian "other" must
        // be right too, though no whole count picks it.
        for (const auto& [form, text] : translated.items()) check(form, text.get<std::string>());
      }
    }
    for (const auto& [key, value] : texts.items())
      EXPECT_TRUE(english.contains(key)) << "\"" << key << "\" is not in en.json";
  }
}

// The last digits decide, with the teens as exceptions: 21 goes with 1 and 22 with 2, but 11, 12
// and 111 take "many", as does 0. The table is written inline, so edits to the shipped texts
// cannot break this test.
TEST(Language, RussianCountsPickOneFewAndMany) {
  const eng::StringTable table = eng::StringTable::FromJson(
      eng::Json::parse(R"({"language": "ru", "texts": {"bags": {"one": "{count} мешок", "few": "{count} мешка",
                                                                     "many": "{count} мешков", "other": "{count} мешка"}}})"),
      "ru.json");
  const std::pair<long long, const char*> cases[] = {
      {1, "1 мешок"},    {2, "2 мешка"},   {4, "4 мешка"},   {5, "5 мешков"},     {11, "11 мешков"},
      {12, "12 мешков"}, {21, "21 мешок"}, {22, "22 мешка"}, {111, "111 мешков"}, {0, "0 мешков"}};
  for (const auto& [n, expected] : cases) EXPECT_EQ(table.Format("bags", {{"count", n}}), expected) << n;
  // Zero and one differ by language: French treats 0 as singular, German does not, and Japanese
  // has no singular even for 1.
  EXPECT_EQ(eng::PluralCategory("fr", 0), "one");
  EXPECT_EQ(eng::PluralCategory("de", 0), "other");
  EXPECT_EQ(eng::PluralCategory("ja", 1), "other");
}

// Decodes each file's UTF-8 by hand and looks up each character in both faces. The whole file is
// scanned, keys and punctuation included.
TEST(Language, TheBuiltInFontHasEveryLetterOfEveryTable) {
  const auto font = eng::FontAtlas::BuiltIn();
  ASSERT_TRUE(font);
  std::vector<std::string> files{"en"};
  for (std::string_view code : kLanguages) files.emplace_back(code);
  for (const std::string& code : files) {
    const std::string text = Read("assets/text/" + code + ".json");
    // The step is at the end of the decoding, as a character takes one to four bytes.
    for (size_t i = 0; i < text.size();) {
      const unsigned char b = static_cast<unsigned char>(text[i]);
      // The lead byte's top bits give the length: 110 means two bytes, 1110 three, and what
      // remains is taken as four. This relies on the file being well-formed UTF-8.
      const int n = b < 0x80 ? 1 : b >> 5 == 6 ? 2 : b >> 4 == 14 ? 3 : 4;
      uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
      // Each following byte adds six bits. For the Cyrillic "м", bytes D0 BC, the lead leaves
      // 0x10, and 0x10 << 6 | 0x3C is 0x43C.
      for (int k = 1; k < n; ++k) c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      i += n;
      // Line breaks and other control characters are never drawn, so they need no glyph.
      if (c < 0x20) continue;
      for (bool bold : {false, true})
        EXPECT_TRUE(font->face(bold).Find(c)) << code << ": no glyph U+" << std::hex << c << (bold ? " (bold)" : "");
    }
  }
}

}  // namespace
