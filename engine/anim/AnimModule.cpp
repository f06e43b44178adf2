#include "engine/anim/AnimModule.h"

namespace eng {
void RegisterAnimComponents(ComponentRegistry& registry) {}
void InstallAnim(Engine& engine) {}
}  // namespace eng
