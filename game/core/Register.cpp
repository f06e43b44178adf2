/*
 * Registers the event manager and the start-up component under the names given as strings here.
 */
#include "game/Game.h"
#include "game/core/EventManager.h"
#include "game/core/Initialize.h"

namespace game {
void RegisterCoreComponents(eng::ComponentRegistry& registry) {
  registry.Register<Quillfern::Managers::EventManager>("EventManager");
  registry.Register<Quillfern::Initializer::Initialize>("Initialize");
}
}  // namespace game
