// A font atlas as plain data, filled by whoever bakes the glyphs (the interface's font
// module) and lent to the renderer for world text labels:
//
//   auto font = std::make_shared<Font>();
//   font->texture = textures.Create(w, h, TextureFormat::R8, sdfPixels);
//   font->distanceField = true;
//   font->glyphs['A'] = {...};
//   engine.Get<Renderer>()->SetFont(font);
//
// Metrics are in atlas pixels; a label scales them so that lineHeight becomes its size.
#pragma once
#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

struct Glyph {
  Vec2 uvMin{0};      // top-left in the atlas, 0..1
  Vec2 uvMax{0};      // bottom-right
  Vec2 size{0};       // quad size, pixels
  Vec2 offset{0};     // from the pen position on the baseline to the quad's top-left, y up
  float advance = 0;  // pen step, pixels
};

struct Font {
  TextureHandle texture = 0;
  bool distanceField = false;  // R8 distance field (else R8 coverage or RGBA)
  float lineHeight = 32;
  float ascent = 26;
  std::unordered_map<char32_t, Glyph> glyphs;

  const Glyph* Find(char32_t c) const {
    auto it = glyphs.find(c);
    return it == glyphs.end() ? nullptr : &it->second;
  }
  // A capital's height over the line height. 'H' stands on the baseline, so its quad's
  // margin (the distance field's spread) is its height below the baseline.
  float CapShare() const {
    const Glyph* h = Find(U'H');
    if (!h || lineHeight <= 0) return 0.63f;
    const float margin = h->size.y - h->offset.y;
    return (h->size.y - 2 * margin) / lineHeight;
  }
};

// UTF-8 text into code points; bad bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace eng
