#include "game/Game.h"

namespace game {
void RegisterPiecesComponents(eng::ComponentRegistry& registry) {}
}  // namespace game
