#include "game/Game.h"
#include "game/progression/DirtCleaner.h"
#include "game/progression/GateSystem.h"
#include "game/progression/Land.h"
#include "game/progression/LandCreator.h"
#include "game/progression/LandParts.h"
#include "game/progression/MouseClick.h"
#include "game/progression/Painter.h"

namespace game {
void RegisterProgressionComponents(eng::ComponentRegistry& registry) {
  registry.Register<GateSystem>("GateSystem");
  registry.Register<DirtCleaner>("DirtCleaner");
  registry.Register<Painter>("Painter");
  registry.Register<LandSystem::LandCreator>("LandCreator");
  registry.Register<LandSystem::Land>("Land");
  registry.Register<LandSystem::LandParts>("LandParts");
  registry.Register<LandSystem::MouseClick>("MouseClick");
}
}  // namespace game
