#include "game/Game.h"

namespace game {
void RegisterStationsComponents(eng::ComponentRegistry& registry) {}
}  // namespace game
