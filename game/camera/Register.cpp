#include "game/Game.h"

namespace game {
void RegisterCameraComponents(eng::ComponentRegistry& registry) {}
}  // namespace game
