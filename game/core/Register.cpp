/*
 * Ties four core component types to the strings they are registered under; change a string here
 * and anything that looks the component up by the old one stops matching.
 */
#include "engine/core/Reflect.h"
#include "game/core/EventManager.h"
#include "game/core/Initialize.h"
#include "game/core/Vibration.h"
#include "game/core/VibrationManager.h"

namespace game {
void RegisterCoreComponents(eng::ComponentRegistry& registry) {
  registry.Register<Quillfern::Managers::EventManager>("EventManager");
  registry.Register<Quillfern::Initializer::Initialize>("Initialize");
  registry.Register<Quillfern::Managers::VibrationManager>("VibrationManager");
  registry.Register<Quillfern::Managers::Vibration>("Vibration");
}
}  // namespace game
