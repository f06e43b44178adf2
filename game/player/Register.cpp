/*
 * Registers the character's components with the engine's component registry, each under a string
 * equal to its class name without the namespace. The names are plain literals, so renaming a class
 * leaves its registered name unchanged until the string is edited too.
 */
#include "engine/core/Reflect.h"
#include "game/player/BoatSystem.h"
#include "game/player/CollectingZone.h"
#include "game/player/Countainer.h"
#include "game/player/DirtCleaner.h"
#include "game/player/FootSteps.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerGui.h"
#include "game/player/PlayerLocomotion.h"
#include "game/player/PlayerMachineManager.h"
#include "game/player/ToolSpawner.h"

namespace game {
void RegisterPlayerComponents(eng::ComponentRegistry& registry) {
  registry.Register<PlayerSystem::Player>("Player");
  registry.Register<PlayerSystem::Countainer>("Countainer");
  registry.Register<PlayerSystem::PlayerMachineManager>("PlayerMachineManager");
  registry.Register<PlayerSystem::ToolSpawner>("ToolSpawner");
  registry.Register<PlayerSystem::PlayerAnimation>("PlayerAnimation");
  registry.Register<PlayerSystem::PlayerGui>("PlayerGui");
  registry.Register<PlayerSystem::BoatSystem>("BoatSystem");
  registry.Register<PlayerSystem::CollectingZone>("CollectingZone");
  registry.Register<PlayerSystem::PlayerLocomotion>("PlayerLocomotion");
  registry.Register<PlayerSystem::FootSteps>("FootSteps");
  // Unqualified because this class sits in namespace game, like this function, while the others
  // are in PlayerSystem.
  registry.Register<DirtCleaner>("DirtCleaner");
}
}  // namespace game
