// The 2D overlay: screen-space quads the interface draws over the 3D scene.
//
// The interface owns the list's contents: each frame it clears the overlay and adds its
// quads in painter's order (first added is drawn first, underneath). The GL backend
// draws the overlay after the scene, in as few draw calls as its textures allow.
//
//   Overlay& ui = engine.Get<Renderer>()->overlay();
//   ui.Clear();
//   ui.AddRect({100, 200}, {300, 260}, Color(1, 0.8f, 0.2f));           // a bar
//   OverlayQuad q = OverlayQuad::Rect(min, max, Color::White(), atlas);   // an icon
//   q.fill = OverlayFill::Radial; q.fillAmount = 0.75f; ui.Add(q);
//
// Coordinates are screen pixels, origin top-left, y down (as the pointer's). UVs map
// uvMin to the top-left corner and uvMax to the bottom-right; texture rows start at the
// top. Texture 0 is plain white. The GL backend draws up to kOverlayTexturesPerDraw
// different textures in one call, so a whole interface is usually one draw. `text` marks a distance-field glyph of an
// R8 atlas: the red channel is the distance, 0.5 at the edge; `textWeight` > 0 thickens it.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

enum class OverlayFill : uint8_t {
  None,
  Horizontal,  // from the left edge
  Vertical,    // from the bottom edge
  Radial,      // clockwise from the top
};

struct OverlayQuad {
  // Corners in screen pixels: top-left, top-right, bottom-right, bottom-left of the
  // image as drawn (rotated quads are fine).
  Vec2 corners[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  Color color = Color::White();
  TextureHandle texture = 0;
  bool text = false;
  float textWeight = 0;
  OverlayFill fill = OverlayFill::None;
  float fillAmount = 1;
  // Pixels outside this rectangle (min x, min y, max x, max y) are not drawn; the
  // default clips nothing.
  Vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};

  static OverlayQuad Rect(Vec2 min, Vec2 max, Color color, TextureHandle texture = 0, Vec2 uvMin = {0, 0},
                          Vec2 uvMax = {1, 1});
};

inline constexpr int kOverlayTexturesPerDraw = 4;

// A run of consecutive quads that use at most four textures: one draw call. A quad's
// texture is textures[SlotOf(quad)].
struct OverlayBatch {
  TextureHandle textures[kOverlayTexturesPerDraw] = {};
  int textureCount = 0;
  uint32_t first = 0;
  uint32_t count = 0;
  int SlotOf(TextureHandle t) const {
    for (int i = 0; i < textureCount; ++i)
      if (textures[i] == t) return i;
    return -1;
  }
};

class Overlay {
 public:
  void Clear() { quads_.clear(); }
  void Add(const OverlayQuad& q) { quads_.push_back(q); }
  void AddRect(Vec2 min, Vec2 max, Color color, TextureHandle texture = 0) {
    quads_.push_back(OverlayQuad::Rect(min, max, color, texture));
  }
  const std::vector<OverlayQuad>& quads() const { return quads_; }
  size_t size() const { return quads_.size(); }

 private:
  std::vector<OverlayQuad> quads_;
};

std::vector<OverlayBatch> BatchOverlay(const std::vector<OverlayQuad>& quads);

}  // namespace eng
