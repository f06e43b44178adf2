/*
 * Registers the render component types by name and gives the engine a Renderer, each call needing
 * only the engine itself.
 */
#include "engine/render/RenderModule.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

namespace eng {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<TextLabel>("TextLabel");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<BlobShadow>("BlobShadow");
  registry.Register<Camera>("Camera");
  registry.Register<Light>("Light");
}

void InstallRender(Engine& engine) {
  RegisterRenderComponents(engine.registry());
  // A Renderer provided earlier stays in place, so a second call does not replace it, though the
  // component types above are registered again on each call.
  if (!engine.Get<Renderer>()) engine.Provide(std::make_shared<Renderer>(engine));
}

}  // namespace eng
