#include "game/Game.h"
#include "game/camera/CameraFollow.h"

namespace game {
void RegisterCameraComponents(eng::ComponentRegistry& registry) { registry.Register<CameraFollow>("CameraFollow"); }
}  // namespace game
