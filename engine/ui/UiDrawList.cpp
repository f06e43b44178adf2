/*
 * Maps a rectangle through the brush's transform and appends it as a quad.
 */
#include "engine/ui/UiDrawList.h"

namespace eng {

UiQuad& UiDrawList::Add(const UiBrush& brush, const UiRect& r, const UiRect& uv) {
  UiQuad q;
  q.corners[0] = Apply(brush.toPixels, {r.min.x, r.max.y});
  q.corners[1] = Apply(brush.toPixels, {r.max.x, r.max.y});
  q.corners[2] = Apply(brush.toPixels, {r.max.x, r.min.y});
  q.corners[3] = Apply(brush.toPixels, {r.min.x, r.min.y});
  q.uvMin = uv.min;
  q.uvMax = uv.max;
  q.color = brush.color;
  q.texture = brush.texture;
  q.textWeight = brush.textWeight;
  quads.push_back(q);
  // The reference lasts only until the next Add, which may reallocate the vector.
  return quads.back();
}

}  // namespace eng
