// The interface as screen quads, in painter's order (first is drawn underneath), in the
// shape of the renderer's overlay quads.
//
// Corners are screen pixels, y DOWN from the top-left corner (the platform's
// convention), in the order top-left, top-right, bottom-right, bottom-left of the image
// as drawn; uvMin maps to the top-left corner and uvMax to the bottom-right. Colours are
// straight alpha. `texture` says which atlas the uv refer to:
//   Icons: the procedural icon atlas, RGBA8; the colour multiplies the texel.
//   Font:  the distance-field font atlas, one channel, 0.5 at the glyph edge;
//          textWeight > 0 thickens the glyph by that much of the distance range
//          (outlines are a thickened copy drawn underneath).
// A Radial quad shows only the part swept clockwise from the top by fillAmount.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

enum class UiTexture : uint8_t { Icons, Font };
enum class UiFill : uint8_t { None, Radial };

struct UiQuad {
  Vec2 corners[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  Vec2 uvMin{0};
  Vec2 uvMax{1};
  Color color = Color::White();
  UiTexture texture = UiTexture::Icons;
  float textWeight = 0;
  UiFill fill = UiFill::None;
  float fillAmount = 1;
};

// How the shapes of one element are painted.
struct UiBrush {
  Affine2 toPixels{1};  // element frame (y up) -> screen pixels (y down)
  UiTexture texture = UiTexture::Icons;
  Color color = Color::White();
  float textWeight = 0;
};

struct UiDrawList {
  std::vector<UiQuad> quads;

  void Clear() { quads.clear(); }
  // A rectangle of the element's frame with a uv rectangle (uv.min at its top-left).
  UiQuad& Add(const UiBrush& brush, const UiRect& rect, const UiRect& uv);
};

}  // namespace eng
