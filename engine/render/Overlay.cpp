/*
 * Makes axis-aligned quads and splits a quad list into runs that each fit one draw call.
 */
#include "engine/render/Overlay.h"

namespace eng {

OverlayQuad OverlayQuad::Rect(Vec2 min, Vec2 max, Color color, TextureHandle texture, Vec2 uvMin, Vec2 uvMax) {
  OverlayQuad q;
  q.corners[0] = {min.x, min.y};
  q.corners[1] = {max.x, min.y};
  q.corners[2] = {max.x, max.y};
  q.corners[3] = {min.x, max.y};
  q.color = color;
  q.texture = texture;
  q.uvMin = uvMin;
  q.uvMax = uvMax;
  return q;
}

std::vector<OverlayBatch> BatchOverlay(const std::vector<OverlayQuad>& quads) {
  std::vector<OverlayBatch> out;
  for (uint32_t i = 0; i < quads.size(); ++i) {
    const TextureHandle t = quads[i].texture;
    // Only the newest batch is considered, which preserves painter's order. Textures 1, 2, 3, 4,
    // 1, 5 give a batch of five quads, then a second one starting at index 5.
    if (out.empty() || (out.back().SlotOf(t) < 0 && out.back().textureCount == kOverlayTexturesPerDraw)) {
      out.emplace_back();
      out.back().first = i;
    }
    OverlayBatch& b = out.back();
    if (b.SlotOf(t) < 0) b.textures[b.textureCount++] = t;
    ++b.count;
  }
  return out;
}

}  // namespace eng
