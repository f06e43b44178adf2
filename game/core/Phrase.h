// A player-facing text from the string table (assets/text/en.json), by key, with its
// numbers filled in:  Phrase(engine(), "gate.tip.way", {{"count", price}}).
// A new text gets its key in the table first; see assets/text/README.md.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/scene/StringTable.h"

namespace game {

// The key itself when the engine has no table or the table lacks the key.
std::string Phrase(const eng::Engine& engine, std::string_view key, std::initializer_list<eng::TextArg> args = {});

}  // namespace game
