/*
 * Picks the game's language and loads its texts. A valid saved choice wins; otherwise the device's
 * tags are normalized and tried in order, with English as the last resort. UseChosenLanguage
 * provides the string table for the result, and SwitchToChosenLanguage does the same in a running
 * game, then swaps the old texts for the new ones in scenes, templates and settings. The saved
 * choice is a position in kLanguages, so reordering that list changes what existing saves mean.
 */
#include "game/core/Language.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/PlatformInfo.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/Retranslate.h"
#include "engine/scene/StringTable.h"
#include "game/core/GameSettings.h"

namespace game {

namespace {

// "de_DE.UTF-8@euro" -> "de-de"; "C" and "POSIX" name no language.
std::string Normalized(std::string_view tag) {
  tag = tag.substr(0, tag.find_first_of(".@"));
  std::string out;
  // The cast to unsigned char matters: tolower is undefined for negative char values.
  for (char c : tag) out += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (out == "c" || out == "posix") return {};
  return out;
}

bool IsTraditionalChinese(std::string_view tag) {
  // Has to come before the region check: "zh-hans-hk" is Simplified although it contains "-hk".
  if (tag.find("-hans") != std::string_view::npos) return false;  // Simplified, wherever it is read
  for (std::string_view part : {"-hant", "-tw", "-hk", "-mo"})
    if (tag.find(part) != std::string_view::npos) return true;
  return false;
}

bool Ships(std::string_view code) { return std::find(kLanguages.begin(), kLanguages.end(), code) != kLanguages.end(); }

// The language one normalized tag names, shipped or not; "" for none.
std::string_view NamedLanguage(const std::string& tag) {
  const std::string base = tag.substr(0, tag.find('-'));
  if (base == "zh") return IsTraditionalChinese(tag) ? "" : "zh-CN";
  // Portugal's Portuguese reads the Brazilian table well enough.
  if (base == "pt") return "pt-BR";
  // Older systems still say "in" for Indonesian.
  if (base == "in") return "id";
  // Only codes without a region can match here: "zh-CN" normalizes to "zh-cn", which never equals
  // the base "zh". That is why such codes are handled above.
  for (std::string_view language : kLanguages)
    if (Normalized(language) == base) return language;
  return "";
}

// The game's language for one normalized tag, "" when none fits.
std::string_view MatchTag(const std::string& tag) {
  const std::string_view named = NamedLanguage(tag);
  return Ships(named) ? named : "";
}

}  // namespace

// The first tag that fits wins. Traditional Chinese fits none by itself, so a later language on
// the list goes first: "zh-TW" then "fr" gives French if it ships, while "zh-TW" alone falls back
// to "zh-CN" if that ships.
std::string_view MatchDeviceLanguage(const std::vector<std::string>& device) {
  bool traditional = false;
  for (const std::string& raw : device) {
    const std::string tag = Normalized(raw);
    if (tag.empty()) continue;
    if (std::string_view match = MatchTag(tag); !match.empty()) return match;
    traditional = traditional || tag.starts_with("zh");
  }
  return traditional && Ships("zh-CN") ? "zh-CN" : "en";
}

std::string_view ChosenLanguage(const eng::Engine& engine) {
  const eng::Prefs* prefs = engine.Get<eng::Prefs>();
  const int saved = prefs ? prefs->GetInt(kLanguageKey) : 0;
  // Stored counting from 1, so 0, which also stands for no prefs, and numbers beyond the list fall
  // through to the device's languages.
  if (saved >= 1 && saved <= static_cast<int>(kLanguages.size())) return kLanguages[saved - 1];
  const auto* platform = engine.Get<eng::PlatformInfo>();
  return platform ? MatchDeviceLanguage(platform->languages) : "en";
}

void SaveLanguageChoice(eng::Engine& engine, std::string_view code) {
  eng::Prefs* prefs = engine.Get<eng::Prefs>();
  if (!prefs) return;
  auto it = std::find(kLanguages.begin(), kLanguages.end(), code);
  // A code not on the list is stored as 0, which hands the choice back to the device.
  prefs->SetInt(kLanguageKey, it == kLanguages.end() ? 0 : static_cast<int>(it - kLanguages.begin()) + 1);
}

void UseChosenLanguage(eng::Engine& engine) {
  const auto* assets = engine.Get<eng::AssetLibrary>();
  if (!assets) return;
  const std::string code(ChosenLanguage(engine));
  // Loaded for other languages too, since their tables are filled up from it.
  eng::StringTable english = eng::StringTable::FromFile(assets->dir() / "text" / "en.json");
  if (code == "en") {
    engine.Provide(std::make_shared<eng::StringTable>(std::move(english)));
    return;
  }
  eng::StringTable table = eng::StringTable::FromFile(assets->dir() / "text" / (code + ".json"));
  table.FillFrom(english);
  engine.Provide(std::make_shared<eng::StringTable>(std::move(table)));
}

void SwitchToChosenLanguage(eng::Engine& engine) {
  const eng::StringTable* before = engine.Get<eng::StringTable>();
  // A copy, taken before the next call provides a new table, because the swap needs old and new
  // texts side by side.
  const eng::StringTable old = before ? *before : eng::StringTable{};
  UseChosenLanguage(engine);
  const eng::StringTable* now = engine.Get<eng::StringTable>();
  if (!now) return;
  const eng::TextSwap swap(old, *now);
  swap.Apply(engine.activeScene());
  swap.Apply(engine.persistentScene());
  if (auto* assets = engine.Get<eng::AssetLibrary>()) swap.Apply(assets->templates());
  // The upgrades' names live in the shared settings asset, which every card reads.
  if (auto* manager = engine.activeScene().FindObjectOfType<Quillfern::Utilities::SettingsHolder>(true))
    if (auto* settings = manager->GameSettings())
      for (auto& parameter : settings->parameters) swap.Apply(parameter.name);
  // Comes last, when the table, the scenes and the upgrade names have all been switched.
  eng::RefreshTexts(engine.activeScene());
  eng::RefreshTexts(engine.persistentScene());
}

}  // namespace game
