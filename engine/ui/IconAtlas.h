// Icons drawn by code at start-up into one RGBA8 texture, so the interface needs no
// image files. Names an Image's `sprite` may use:
//   "" or "white"   plain colour           "rounded"  rounded panel (nine-sliced)
//   "circle", "ring"                       "coin", "trash", "brick", "star", "lock"
//   "arrow" (points up), "hand" (points up), "vibration_on", "vibration_off"
// White icons (white, rounded, circle, ring, arrow, hand, vibration_*) take the Image's
// colour; the others carry their own colours, which the Image's colour multiplies.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiGeometry.h"

namespace eng {

struct IconSprite {
  std::string name;
  UiRect uv;         // in the atlas, v down
  Vec2 borderUv{0};  // nine-slice border in uv (0: stretched whole)
};

class IconAtlas {
 public:
  static constexpr int kCell = 128;
  static constexpr int kColumns = 4;

  IconAtlas();  // draws every icon

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // RGBA8, row 0 at the top
  // Unknown names give nullptr; "" is the plain colour.
  const IconSprite* Find(std::string_view name) const;
  const IconSprite& white() const { return sprites_.front(); }
  const std::vector<IconSprite>& sprites() const { return sprites_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<IconSprite> sprites_;
};

}  // namespace eng
