#include "game/Game.h"

namespace game {
void RegisterServicesComponents(eng::ComponentRegistry& registry) {}
}  // namespace game
