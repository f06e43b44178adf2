/*
 * Makes two service components, the analytics manager and the game sounds, known to the registry
 * under these names.
 */
#include "engine/core/Reflect.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/GameSounds.h"

namespace game {
void RegisterServicesComponents(eng::ComponentRegistry& registry) {
  registry.Register<Quillfern::Managers::AnalyticsManager>("AnalyticsManager");
  registry.Register<GameSounds>("GameSounds");
}
}  // namespace game
