// What images and text labels share: a colour (multiplied into the drawing; an Animator
// may animate it) and whether the element catches presses. A raycast target catches
// presses whatever its alpha, so a transparent image can serve as a hit area; turn
// raycastTarget off on full-screen fades.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  void SetColor(Color c) { color = c; }
};

// A colour multiplied by a tint, channel by channel.
inline Color Tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

}  // namespace eng
