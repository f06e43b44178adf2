/*
 * Enters four service components in the registry, each under its class name without the namespace,
 * so whatever refers to one by name must use exactly these strings.
 */
#include "game/Game.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/GameSounds.h"
#include "game/services/Vibration.h"
#include "game/services/VibrationManager.h"

namespace game {
void RegisterServicesComponents(eng::ComponentRegistry& registry) {
  registry.Register<Quillfern::Managers::VibrationManager>("VibrationManager");
  registry.Register<Quillfern::Managers::AnalyticsManager>("AnalyticsManager");
  registry.Register<Quillfern::Managers::Vibration>("Vibration");
  registry.Register<GameSounds>("GameSounds");
}
}  // namespace game
