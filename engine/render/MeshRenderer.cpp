#include "engine/render/MeshRenderer.h"

#include "engine/render/Renderer.h"

namespace eng {

void MeshRenderer::OnEnable() { renderer_ = JoinRenderer(*this, renderSlot_); }
void MeshRenderer::OnDisable() { LeaveRenderer(*this, renderer_, renderSlot_); }

void MeshRenderer::SetMesh(const MeshSpec& spec) {
  mesh = spec;
  meshId_ = kNoMesh;
}

MeshId MeshRenderer::ResolveMesh(MeshLibrary& meshes) {
  if (meshId_ == kNoMesh) meshId_ = meshes.Find(mesh);
  return meshId_;
}

TextureHandle MeshRenderer::ResolveTexture(TextureStore& textures) {
  if (material_.textureHandle()) return material_.textureHandle();
  if (material_.texture != resolvedTextureName_) {
    resolvedTextureName_ = material_.texture;
    resolvedTexture_ = textures.Named(resolvedTextureName_);
  }
  return resolvedTexture_;
}

}  // namespace eng
