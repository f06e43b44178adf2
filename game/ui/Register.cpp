#include "game/Game.h"

namespace game {
void RegisterUiComponents(eng::ComponentRegistry& registry) {}
}  // namespace game
