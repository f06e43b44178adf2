// Hooks the anim module into an engine: its component type, Animator, and the frame's
// animation phase (AnimationSystem) that steps them.
#pragma once
#include "engine/core/Engine.h"

namespace eng {
void RegisterAnimComponents(ComponentRegistry& registry);
void InstallAnim(Engine& engine);
}  // namespace eng
