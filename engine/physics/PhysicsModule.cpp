#include "engine/physics/PhysicsModule.h"

namespace eng {
void RegisterPhysicsComponents(ComponentRegistry& registry) {}
void InstallPhysics(Engine& engine) {}
}  // namespace eng
