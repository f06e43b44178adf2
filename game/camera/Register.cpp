/*
 * Enters the component classes included below in the registry it is handed, each under a string
 * spelled exactly like its class, so a renamed class keeps its old registered name until the
 * string in its call is changed too.
 */
#include "engine/core/Reflect.h"
#include "game/camera/BirdSystem.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/CrowdSimple.h"
#include "game/camera/RandomMove.h"
#include "game/camera/RollSystem.h"
#include "game/camera/Rotator.h"
#include "game/camera/SeeThrough.h"
#include "game/camera/SefDestruction.h"

namespace game {
void RegisterCameraComponents(eng::ComponentRegistry& registry) {
  registry.Register<CameraFollow>("CameraFollow");
  registry.Register<CrowdSimple>("CrowdSimple");
  registry.Register<RandomMove>("RandomMove");
  registry.Register<BirdSystem>("BirdSystem");
  registry.Register<Rotator>("Rotator");
  registry.Register<RollSystem>("RollSystem");
  registry.Register<SefDestruction>("SefDestruction");
  registry.Register<SeeThrough>("SeeThrough");
}
}  // namespace game
