/*
 * Enters the station components in the component registry, each under a string equal to its class
 * name, so that a type can be found by that name.
 */
#include "engine/core/Reflect.h"
#include "game/stations/AiMachine.h"
#include "game/stations/BrickMachine.h"
#include "game/stations/BrickSystem.h"
#include "game/stations/Conveyor.h"
#include "game/stations/Factory.h"
#include "game/stations/IdleMachine.h"
#include "game/stations/LockStation.h"
#include "game/stations/PlayerCollider.h"
#include "game/stations/RobotDock.h"
#include "game/stations/Station.h"
#include "game/stations/TrashSystem.h"
#include "game/stations/Vacume.h"

namespace game {
// The caller must run this before any of these types is looked up by name. A new component needs
// its header above and a line here. The string is separate from the class, so renaming the class
// does not change the registered name.
void RegisterStationsComponents(eng::ComponentRegistry& registry) {
  registry.Register<Station>("Station");
  registry.Register<LockStation>("LockStation");
  registry.Register<PlayerCollider>("PlayerCollider");
  registry.Register<TrashSystem>("TrashSystem");
  registry.Register<BrickMachine>("BrickMachine");
  registry.Register<BrickSystem>("BrickSystem");
  registry.Register<IdleMachine>("IdleMachine");
  registry.Register<AiMachine>("AiMachine");
  registry.Register<RobotDock>("RobotDock");
  registry.Register<Vacume>("Vacume");
  registry.Register<Factory>("Factory");
  registry.Register<Conveyor>("Conveyor");
}
}  // namespace game
