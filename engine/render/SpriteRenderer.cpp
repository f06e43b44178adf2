/*
 * Keeps the sprite in the renderer's live list while enabled and resolves its texture: one set in
 * code wins, else the named one, looked up again only when the name changes.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Renderer.h"

namespace eng {

void SpriteRenderer::OnEnable() { renderer_ = JoinRenderer(*this, renderSlot_); }
void SpriteRenderer::OnDisable() { LeaveRenderer(*this, renderer_, renderSlot_); }

TextureHandle SpriteRenderer::ResolveTexture(TextureStore& textures) {
  if (texture_) return texture_;
  if (sprite != resolvedName_) {
    resolvedName_ = sprite;
    resolved_ = textures.Named(sprite);
  }
  return resolved_;
}

}  // namespace eng
