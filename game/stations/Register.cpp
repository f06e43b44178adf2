#include "game/Game.h"
#include "game/stations/BrickMachine.h"
#include "game/stations/BrickSystem.h"
#include "game/stations/LockStation.h"
#include "game/stations/PlayerCollider.h"
#include "game/stations/Station.h"
#include "game/stations/TrashSystem.h"

namespace game {
void RegisterStationsComponents(eng::ComponentRegistry& registry) {
  registry.Register<Station>("Station");
  registry.Register<LockStation>("LockStation");
  registry.Register<PlayerCollider>("PlayerCollider");
  registry.Register<TrashSystem>("TrashSystem");
  registry.Register<BrickMachine>("BrickMachine");
  registry.Register<BrickSystem>("BrickSystem");
}
}  // namespace game
