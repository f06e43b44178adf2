// Hooks the render module into an engine: its component types and its service.
#pragma once
#include "engine/core/Engine.h"

namespace eng {
void RegisterRenderComponents(ComponentRegistry& registry);
void InstallRender(Engine& engine);
}  // namespace eng
