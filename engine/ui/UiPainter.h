// Turns the flattened interface into triangles: images from the icon atlas, labels from
// the font atlas (strike-through bars as plain quads).
#pragma once
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTree.h"

namespace eng {

class Log;

struct UiPainter {
  const FontAtlas* font = nullptr;  // labels are skipped without one
  const IconAtlas* icons = nullptr;
  Log* log = nullptr;  // unknown sprite names are reported once
  std::unordered_set<std::string>* reported = nullptr;
  float textScale = 1;  // larger text grows every label by this

  void Paint(const std::vector<UiElement>& elements, UiDrawList& out) const;
  void PaintImage(const Image& image, const UiBrush& brush, const UiRect& rect, UiDrawList& out) const;
  void PaintText(const Text& text, const UiBrush& brush, const UiRect& rect, UiDrawList& out) const;
};

}  // namespace eng
