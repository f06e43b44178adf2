#include "game/Game.h"

namespace game {
void RegisterFrameComponents(eng::ComponentRegistry& registry) {}
}  // namespace game
