/*
 * Registers this folder's three components by name. The strings are separate from the class names,
 * so renaming a class leaves them unchanged.
 */
#include "engine/core/Reflect.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/Joystick.h"

namespace game {
void RegisterFrameComponents(eng::ComponentRegistry& registry) {
  registry.Register<Quillfern::Managers::GameManager>("GameManager");
  registry.Register<Quillfern::Utilities::Joystick>("Joystick");
  registry.Register<CurrencyManager>("CurrencyManager");
}
}  // namespace game
