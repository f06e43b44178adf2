// Hooks the anim module into an engine: its component types and its service.
#pragma once
#include "engine/core/Engine.h"

namespace eng {
void RegisterAnimComponents(ComponentRegistry& registry);
void InstallAnim(Engine& engine);
}  // namespace eng
