#include "game/Game.h"

namespace game {
void RegisterCoreComponents(eng::ComponentRegistry& registry) {}
}  // namespace game
