// Hooks the render module into an engine: its component types (MeshRenderer,
// SkinnedMeshRenderer, SpriteRenderer, TextLabel, ParticleSystem, BlobShadow, Camera,
// Light) and its service, the Renderer (engine.Get<Renderer>()).
#pragma once
#include "engine/core/Engine.h"

namespace eng {
void RegisterRenderComponents(ComponentRegistry& registry);
void InstallRender(Engine& engine);
}  // namespace eng
