/*
 * Enters the component types of this part of the game in the engine's registry, each under its
 * class name without the namespace.
 */
#include "engine/core/Reflect.h"
#include "game/progression/CreateComplementary.h"
#include "game/progression/CreateManager.h"
#include "game/progression/CreateZone.h"
#include "game/progression/GateSystem.h"
#include "game/progression/Land.h"
#include "game/progression/LandCreator.h"
#include "game/progression/LandParts.h"
#include "game/progression/MouseClick.h"
#include "game/progression/Painter.h"
#include "game/progression/TrashSpawner.h"

namespace game {
// Register takes the type as a template argument, so each type's header is included above. The
// names are plain strings: renaming a class leaves its registered name as it was.
void RegisterProgressionComponents(eng::ComponentRegistry& registry) {
  registry.Register<GateSystem>("GateSystem");
  registry.Register<Painter>("Painter");
  registry.Register<LandSystem::LandCreator>("LandCreator");
  registry.Register<LandSystem::Land>("Land");
  registry.Register<LandSystem::LandParts>("LandParts");
  registry.Register<LandSystem::MouseClick>("MouseClick");
  registry.Register<CreateSystem::CreateManager>("CreateManager");
  registry.Register<CreateSystem::CreateZone>("CreateZone");
  registry.Register<CreateSystem::CreateComplementary>("CreateComplementary");
  registry.Register<TrashSpawner>("TrashSpawner");
}
}  // namespace game
