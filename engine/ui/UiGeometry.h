// Plain 2D geometry of the screen interface.
//
// Canvas coordinates: canvas units (reference pixels of the 1080 x 1920 portrait
// layout, scaled to the screen), origin at the bottom-left corner of the screen, x to
// the right, y UP. Screen pixels, as the platform hands them over, have y DOWN from the
// top-left corner. Element frames have their origin at the element's pivot.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Math.h"

namespace eng {

struct UiRect {
  Vec2 min{0};
  Vec2 max{0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const UiRect&) const = default;
};

// A 2D affine map (rotation, scale, translation) as a 3x3 matrix.
using Affine2 = glm::mat3;

inline Vec2 Apply(const Affine2& m, Vec2 p) { return Vec2(m * glm::vec3(p, 1)); }
inline Affine2 Translation(Vec2 t) {
  Affine2 m(1);
  m[2] = glm::vec3(t, 1);
  return m;
}

// Where an element sits: its rectangle in its own frame and that frame on the canvas.
struct UiFrame {
  UiRect rect;
  Affine2 toCanvas{1};
};

}  // namespace eng
