/*
 * Registers the game manager, the joystick and the player's locomotion, each under the string name
 * given with it here.
 */
#include "game/Game.h"
#include "game/frame/GameManager.h"
#include "game/frame/Joystick.h"
#include "game/frame/PlayerLocomotion.h"

namespace game {
void RegisterFrameComponents(eng::ComponentRegistry& registry) {
  registry.Register<Quillfern::Managers::GameManager>("GameManager");
  registry.Register<Quillfern::Utilities::Joystick>("Joystick");
  registry.Register<PlayerSystem::PlayerLocomotion>("PlayerLocomotion");
}
}  // namespace game
