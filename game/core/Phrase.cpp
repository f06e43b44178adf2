/*
 * Fetches the string table on every call, so a table swapped in later takes effect.
 */
#include "game/core/Phrase.h"

namespace game {

std::string Phrase(const eng::Engine& engine, std::string_view key, std::initializer_list<eng::TextArg> args) {
  const eng::StringTable* table = engine.Get<eng::StringTable>();
  return table ? table->Format(key, args) : std::string(key);
}

}  // namespace game
