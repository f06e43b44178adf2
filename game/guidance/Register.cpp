#include "game/Game.h"

namespace game {
void RegisterGuidanceComponents(eng::ComponentRegistry& registry) {}
}  // namespace game
