// Hooks the physics module into an engine: its component types and its service.
#pragma once
#include "engine/core/Engine.h"

namespace eng {
void RegisterPhysicsComponents(ComponentRegistry& registry);
void InstallPhysics(Engine& engine);
}  // namespace eng
