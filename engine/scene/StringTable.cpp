/*
 * Loads and looks up the player-facing texts of one language. FromJson checks the whole table as
 * it loads, and Format relies on those checks: each stored key has an "other" form, and each brace
 * belongs to a closed {name}. Format picks a form through PluralCategory from the argument named
 * "count", then Filled puts the numbers in. FillFrom is a separate step after loading, for keys
 * that another table has and this one lacks.
 */
#include "engine/scene/StringTable.h"

#include <algorithm>
#include <system_error>

#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneLoadError.h"

namespace eng {

namespace {

constexpr std::string_view kCategories[] = {"zero", "one", "two", "few", "many", "other"};

bool IsNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// Every brace opens a {name} that closes: a stray one would show to the player.
std::string BraceFault(std::string_view text) {
  // A single pass: i lands on each "{" and jumps to its "}", so a "}" met by the loop itself has
  // no opener.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '}') return "a \"}\" with no \"{\" before it";
    if (text[i] != '{') continue;
    size_t end = i + 1;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    // end == i + 1 catches "{}", and the length test comes before text[end] is read.
    if (end == i + 1 || end >= text.size() || text[end] != '}')
      return "a \"{\" that does not start a {name} of small letters, digits and \"_\"";
    i = end;
  }
  return {};
}

// Works only on text that passed BraceFault, so the find below always meets a "}". Inserted
// numbers are not scanned again.
std::string Filled(std::string_view text, std::initializer_list<TextArg> args) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      out += text[i];
      continue;
    }
    const size_t end = text.find('}', i);
    const std::string_view name = text.substr(i + 1, end - i - 1);
    auto arg = std::find_if(args.begin(), args.end(), [&](const TextArg& a) { return a.name == name; });
    if (arg == args.end())
      out += text.substr(i, end - i + 1);  // left as written: the caller forgot it
    else
      out += std::to_string(arg->value);
    i = end;
  }
  return out;
}

}  // namespace

std::string_view PluralCategory(std::string_view language, long long n) {
  // "pt-BR" gives "pt"; without a hyphen find returns npos and the whole code is kept.
  const std::string_view base = language.substr(0, language.find('-'));
  const long long a = n < 0 ? -n : n;
  if (base == "ja" || base == "ko" || base == "zh" || base == "id") return "other";
  // French and Brazilian Portuguese count zero as one ("0 sac").
  if (base == "fr" || base == "pt") return a <= 1 ? "one" : "other";
  if (base == "ru") {
    // 1, 21 and 101 are "one", but 11 and 111 are not; 22 is "few", while 12 and 112 fall through
    // to "many".
    if (a % 10 == 1 && a % 100 != 11) return "one";
    if (a % 10 >= 2 && a % 10 <= 4 && (a % 100 < 12 || a % 100 > 14)) return "few";
    return "many";
  }
  return n == 1 ? "one" : "other";
}

void StringTable::FillFrom(const StringTable& fallback) {
  // try_emplace leaves a key that is already here alone. Forms are taken whole by key, never
  // merged one by one.
  for (const auto& [key, forms] : fallback.texts_) texts_.try_emplace(key, forms);
}

StringTable StringTable::FromJson(const Json& data, const std::string& shownName) {
  auto fail = [&](const std::string& where, const std::string& message) -> SceneLoadError {
    return LoadErrorAt(shownName, "", where, message);
  };
  if (!data.is_object() || !data.contains("texts") || !data["texts"].is_object())
    throw fail("", "expected {\"language\": ..., \"texts\": {key: text}}");
  StringTable table;
  if (data.contains("language")) {
    if (!data["language"].is_string()) throw fail("language", "expected a language code like \"en\"");
    table.language_ = data["language"].get<std::string>();
  }
  for (const auto& [key, value] : data["texts"].items()) {
    Forms forms;
    // A plain text is stored as a lone "other" form, so Format needs no second case.
    if (value.is_string()) {
      forms["other"] = value.get<std::string>();
    } else if (value.is_object()) {
      for (const auto& [category, text] : value.items()) {
        if (std::find(std::begin(kCategories), std::end(kCategories), category) == std::end(kCategories))
          throw fail(key, "unknown plural form \"" + category + "\" (zero, one, two, few, many, other)");
        if (!text.is_string()) throw fail(key + "." + category, "expected a text");
        forms[category] = text.get<std::string>();
      }
      // Format calls at("other") unchecked, which would throw in the middle of play without this
      // test.
      if (!forms.contains("other")) throw fail(key, "a text with plural forms needs an \"other\" form");
    } else {
      throw fail(key, "expected a text or its plural forms, got " + value.dump());
    }
    for (const auto& [category, text] : forms)
      if (std::string fault = BraceFault(text); !fault.empty()) throw fail(key, "the text has " + fault);
    table.texts_.emplace(key, std::move(forms));
  }
  return table;
}

StringTable StringTable::FromFile(const std::filesystem::path& file) {
  std::error_code ec;
  // With ec, exists returns false rather than throwing when the path can't be checked.
  if (!std::filesystem::exists(file, ec)) return {};
  const std::string shown = file.string();
  return FromJson(ParseJsonText(ReadTextFile(file, shown), shown), shown);
}

std::vector<std::string> StringTable::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, forms] : texts_) keys.push_back(key);
  return keys;
}

std::string StringTable::Format(std::string_view key, std::initializer_list<TextArg> args) const {
  auto it = texts_.find(key);
  if (it == texts_.end()) return std::string(key);
  const Forms& forms = it->second;
  const std::string* text = &forms.at("other");
  auto count = std::find_if(args.begin(), args.end(), [](const TextArg& a) { return a.name == "count"; });
  // A category the text has no form for keeps "other": a Russian count of 22 asks for "few", and a
  // text with just "one" and "other" shows "other".
  if (count != args.end())
    if (auto form = forms.find(PluralCategory(language_, count->value)); form != forms.end()) text = &form->second;
  return Filled(*text, args);
}

}  // namespace eng
