#include "game/Game.h"

namespace game {
void RegisterPlayerComponents(eng::ComponentRegistry& registry) {}
}  // namespace game
