/*
 * Ties a mesh component to the renderer and tells it when the drawn copy is out of date. Enabling
 * joins the renderer and then watches transform and material; disabling undoes both before
 * leaving. Mesh and texture are resolved on demand and the results kept.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Renderer.h"

namespace eng {

void MeshRenderer::OnEnable() {
  renderer_ = JoinRenderer(*this, renderSlot_);
  if (!renderer_) return;
  transform().AddWatcher(this);
  material_.SetListener([](void* self) { static_cast<MeshRenderer*>(self)->Changed(); }, this);
  Changed();
}

void MeshRenderer::OnDisable() {
  if (renderer_) {
    transform().RemoveWatcher(this);
    material_.SetListener(nullptr, nullptr);
    renderer_->Forget(*this);
  }
  LeaveRenderer(*this, renderer_, renderSlot_);
}

void MeshRenderer::Changed(bool onlyMoved) {
  if (renderer_) renderer_->Changed(*this, onlyMoved);
}

Material& MeshRenderer::material() {
  Changed();  // taken for writing: the drawn copy is refreshed at the next build
  return material_;
}

void MeshRenderer::SetMesh(const MeshSpec& spec) {
  mesh = spec;
  // Dropping the id makes the next ResolveMesh look up the new spec.
  meshId_ = kNoMesh;
  Changed();
}

MeshId MeshRenderer::ResolveMesh(MeshLibrary& meshes) {
  if (meshId_ == kNoMesh) meshId_ = meshes.Find(mesh);
  return meshId_;
}

TextureHandle MeshRenderer::ResolveTexture(TextureStore& textures) {
  if (material_.textureHandle()) return material_.textureHandle();
  // A handle set on the material wins; otherwise the store is asked again only when the name
  // differs from the last one resolved.
  if (material_.texture != resolvedTextureName_) {
    resolvedTextureName_ = material_.texture;
    resolvedTexture_ = textures.Named(resolvedTextureName_);
  }
  return resolvedTexture_;
}

}  // namespace eng
