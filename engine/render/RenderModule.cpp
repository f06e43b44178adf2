#include "engine/render/RenderModule.h"

namespace eng {
void RegisterRenderComponents(ComponentRegistry& registry) {}
void InstallRender(Engine& engine) {}
}  // namespace eng
