#include "game/Game.h"
#include "game/progression/GateSystem.h"

namespace game {
void RegisterProgressionComponents(eng::ComponentRegistry& registry) { registry.Register<GateSystem>("GateSystem"); }
}  // namespace game
