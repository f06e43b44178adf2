#include "game/Game.h"

namespace game {
void RegisterProgressionComponents(eng::ComponentRegistry& registry) {}
}  // namespace game
