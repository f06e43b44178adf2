#include "game/Game.h"
#include "game/stations/LockStation.h"
#include "game/stations/PlayerCollider.h"
#include "game/stations/Station.h"

namespace game {
void RegisterStationsComponents(eng::ComponentRegistry& registry) {
  registry.Register<Station>("Station");
  registry.Register<LockStation>("LockStation");
  registry.Register<PlayerCollider>("PlayerCollider");
}
}  // namespace game
