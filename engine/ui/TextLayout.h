// Lays a UTF-8 text out in a box with a font atlas: lines (explicit and wrapped at
// spaces), alignment, and strike-through bars. Everything in the box's frame, canvas
// units, y up.
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

// Bold picks the bold face; strike-through draws a bar through each line.
enum class FontStyle { Normal, Bold, Strikethrough, BoldStrikethrough };
TIDY_ENUM_NAMES(FontStyle, "Normal", "Bold", "Strikethrough", "BoldStrikethrough")
inline bool IsBold(FontStyle s) { return s == FontStyle::Bold || s == FontStyle::BoldStrikethrough; }
inline bool IsStruckThrough(FontStyle s) { return s == FontStyle::Strikethrough || s == FontStyle::BoldStrikethrough; }

enum class TextAnchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
TIDY_ENUM_NAMES(TextAnchor, "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom",
                "BottomRight")

struct TextSettings {
  float fontSize = 36;  // canvas units from descender to ascender
  FontStyle style = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::Center;
  bool wrap = true;
  float lineSpacing = 1;
  bool bestFit = false;  // shrink (down to minFontSize) until the text fits its box
  float minFontSize = 12;
  bool operator==(const TextSettings&) const = default;
};

struct LaidGlyph {
  uint32_t codepoint;
  UiRect quad;
  UiRect uv;  // v down
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;
  std::vector<UiRect> strikes;  // one per non-empty line, for strike-through
  std::vector<float> lineWidths;
  float lineHeight = 0;
  float fontSize = 0;  // as drawn (smaller than asked when best fit shrank it)
};

TextLayout LayoutText(const FontAtlas& font, std::string_view text, const UiRect& box, const TextSettings& settings);

}  // namespace eng
