// The language the game speaks: the player's choice from the settings when there is one,
// else the first of the device's languages the game has a table for, else English.
// The choice is saved as a whole number under "Language": 0 follows the device, n picks
// kLanguages[n - 1].
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace game {

// The table file names (assets/text/<code>.json), in the settings' order; each
// language's own name is the text "language.<code>".
// New languages go at the end, so saved choices keep their language.
inline constexpr std::array<std::string_view, 12> kLanguages{"en", "es", "pt-BR", "fr", "de", "it",
                                                             "tr", "ru", "id",    "ja", "ko", "zh-CN"};

inline constexpr std::string_view kLanguageKey = "Language";

// The best of the game's languages for a device list ("pt-PT", "de_DE.UTF-8", "zh-Hant-TW"):
// the first tag that names one, by its region or script first and then by its language
// alone; a Traditional Chinese tag takes Simplified Chinese only when nothing else fits.
std::string_view MatchDeviceLanguage(const std::vector<std::string>& device);

// The saved choice, else the device's (from PlatformInfo), else "en".
std::string_view ChosenLanguage(const eng::Engine& engine);
// Saves a choice: a code from kLanguages, or "" to follow the device again.
void SaveLanguageChoice(eng::Engine& engine, std::string_view code);
// Lends the engine the chosen language's table (English filling its gaps). Texts already
// on screen keep their language until their scene loads again.
void UseChosenLanguage(eng::Engine& engine);
// Uses the chosen language from now on and puts the texts already made into it, in the
// live scenes and the prefab templates, so the island being played keeps its play.
void SwitchToChosenLanguage(eng::Engine& engine);

}  // namespace game
