/*
 * Converts the flattened elements into textured quads, in list order, so later elements cover
 * earlier ones. Each element gets a brush with its pixel transform and tinted colour, which the
 * image or text painter copies and points at its own atlas.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/UiBinding.h"

namespace eng {
void UiPainter::Paint(const std::vector<UiElement>& elements, UiDrawList& out) const {
  for (const UiElement& e : elements) {
    if (!e.graphic || !e.graphic->enabled()) continue;
    UiBrush brush;
    // Applied right to left: element frame to canvas units, then canvas units to pixels.
    brush.toPixels = e.metrics.canvasToPixels() * e.frame.toCanvas;
    brush.color = Tinted(e.graphic->color, e.tint);
    if (auto* image = dynamic_cast<const Image*>(e.graphic)) PaintImage(*image, brush, e.frame.rect, out);
    if (auto* text = dynamic_cast<const Text*>(e.graphic)) PaintText(*text, brush, e.frame.rect, out);
  }
}

void UiPainter::PaintImage(const Image& image, const UiBrush& brush, const UiRect& rect, UiDrawList& out) const {
  if (!icons || brush.color.a <= 0) return;
  const IconSprite* sprite = icons->Find(image.sprite);
  if (!sprite) {
    // insert().second is true just the first time a name is added, so a bad sprite doesn't log
    // each frame as long as the caller keeps the set.
    if (log && reported && reported->insert(image.sprite).second)
      log->Warning("Image \"" + ObjectPath(image.gameObject()) + "\": no icon named \"" + image.sprite +
                   "\", drawn as plain colour");
    sprite = &icons->white();
  }
  UiBrush b = brush;
  b.texture = UiTexture::Icons;
  for (const ImagePiece& p : ImagePieces(image, rect, *sprite)) {
    UiQuad& q = out.Add(b, p.rect, p.uv);
    q.fill = p.fill;
    q.fillAmount = p.fillAmount;
  }
}

void UiPainter::PaintText(const Text& text, const UiBrush& brush, const UiRect& rect, UiDrawList& out) const {
  if (!font || text.text.empty() || brush.color.a <= 0) return;
  const TextLayout& layout = text.Layout(*font, rect, textScale);
  UiBrush b = brush;
  b.texture = UiTexture::Font;
  if (text.outlineWidth > 0) {
    // A thickened copy underneath; the distance field reaches `spread` texels out.
    UiBrush outline = b;
    // Converts canvas units to atlas texels, then to a share of the distance range, which is 2 *
    // spread wide. An outline of 3 at font size 36, bake size 48 and spread 8 is 4 texels, so 4 /
    // 16 = 0.25. The cap stays under the 0.5 between the glyph edge and the end of the range.
    float texels = text.outlineWidth * font->bakeSize() / std::max(layout.fontSize, 1e-3f);
    outline.textWeight = std::min(texels / (2 * font->spread()), 0.45f);
    outline.color = text.outlineColor;
    outline.color.a *= brush.color.a;
    // All outlines go in before any letter, so an outline can't cover the neighbouring glyph.
    for (const LaidGlyph& g : layout.glyphs) out.Add(outline, g.quad, g.uv);
  }
  for (const LaidGlyph& g : layout.glyphs) out.Add(b, g.quad, g.uv);
  if (layout.strikes.empty() || !icons) return;
  UiBrush bar = brush;
  bar.texture = UiTexture::Icons;
  for (const UiRect& s : layout.strikes) out.Add(bar, s, icons->white().uv);
}

}  // namespace eng
