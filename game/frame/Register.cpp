#include "game/Game.h"
#include "game/frame/GameManager.h"
#include "game/frame/Joystick.h"
#include "game/frame/PlayerLocomotion.h"
#include "game/player/Player.h"

namespace game {
void RegisterFrameComponents(eng::ComponentRegistry& registry) {
  registry.Register<Quillfern::Managers::GameManager>("GameManager");
  registry.Register<Quillfern::Utilities::Joystick>("Joystick");
  registry.Register<PlayerSystem::PlayerLocomotion>("PlayerLocomotion");
  // The player's own component comes with its subsystem; registered here for the
  // reference record the frame needs.
  registry.Register<PlayerSystem::Player>("Player");
}
}  // namespace game
