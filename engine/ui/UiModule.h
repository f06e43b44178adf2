// Hooks the ui module into an engine: its component types and its service.
#pragma once
#include "engine/core/Engine.h"

namespace eng {
void RegisterUiComponents(ComponentRegistry& registry);
void InstallUi(Engine& engine);
}  // namespace eng
