/*
 * Derives strikethrough styles and enlarged settings, and lays the text out again only when an
 * input differs from the cached one.
 */
#include "engine/ui/Text.h"

namespace eng {

void Text::SetStrikethrough(bool struck) {
  bool bold = IsBold(fontStyle);
  fontStyle = struck ? (bold ? FontStyle::BoldStrikethrough : FontStyle::Strikethrough)
                     : (bold ? FontStyle::Bold : FontStyle::Normal);
}

TextSettings Text::settings(float scale) const {
  TextSettings s = settings();
  if (scale <= 1) return s;
  // At scale 1.5 a fixed size of 36 may range from 36 to 54; with bestFit on, a minimum of 12
  // becomes 18.
  s.minFontSize = bestFit ? minFontSize * scale : fontSize;
  s.fontSize = fontSize * scale;
  s.bestFit = true;
  return s;
}

const TextLayout& Text::Layout(const FontAtlas& font, const UiRect& box, float scale) const {
  TextSettings s = settings(scale);
  if (cachedFont_ != &font || cachedText_ != text || !(cachedSettings_ == s) || !(cachedBox_ == box)) {
    cache_ = LayoutText(font, text, box, s);
    cachedFont_ = &font;
    cachedText_ = text;
    cachedSettings_ = s;
    cachedBox_ = box;
  }
  return cache_;
}

}  // namespace eng
