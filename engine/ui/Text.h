// A screen text label: a UTF-8 string drawn with the shared distance-field font in its
// element's rectangle. (World labels are the renderer's TextLabel, drawn with the same
// atlas.) Labels don't catch presses unless raycastTarget is set, so a HUD label over
// the play field never steals the joystick.
#pragma once
#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 36;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::Center;
  bool wrap = true;
  float lineSpacing = 1;
  bool bestFit = false;  // shrink down to minFontSize so the text fits (counters, prices)
  float minFontSize = 12;
  float outlineWidth = 0;  // canvas units around each glyph (at most about a sixth of the size)
  Color outlineColor = Color::Black();

  Text() { raycastTarget = false; }

  static void Fields(FieldList<Text>& f) {
    f("text", &Text::text)("color", &Text::color)("raycastTarget", &Text::raycastTarget)("fontSize", &Text::fontSize)(
        "fontStyle", &Text::fontStyle)("alignment", &Text::alignment)("wrap", &Text::wrap)(
        "lineSpacing", &Text::lineSpacing)("bestFit", &Text::bestFit)("minFontSize", &Text::minFontSize)(
        "outlineWidth", &Text::outlineWidth)("outlineColor", &Text::outlineColor);
  }

  void SetText(std::string value) { text = std::move(value); }
  void SetFontStyle(FontStyle style) { fontStyle = style; }
  // Strikes the label through (an unaffordable price) or not, keeping it bold if it is.
  void SetStrikethrough(bool struck);
  bool Strikethrough() const {
    return fontStyle == FontStyle::Strikethrough || fontStyle == FontStyle::BoldStrikethrough;
  }
  TextSettings settings() const { return {fontSize, fontStyle, alignment, wrap, lineSpacing, bestFit, minFontSize}; }
  // The settings with the size grown by scale (larger text): a text that would then
  // overflow its box shrinks back, but never below the size it was made for.
  TextSettings settings(float scale) const;

  // The layout in a box, kept until the text, its settings or the box change.
  const TextLayout& Layout(const FontAtlas& font, const UiRect& box, float scale = 1) const;

 private:
  mutable TextLayout cache_;
  mutable std::string cachedText_;
  mutable TextSettings cachedSettings_;
  mutable UiRect cachedBox_;
  mutable const FontAtlas* cachedFont_ = nullptr;
};

}  // namespace eng
