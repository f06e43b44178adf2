/*
 * Bridges the interface's atlases and quads to the renderer. Attaching uploads the textures and
 * keeps their handles, which submitting then writes into every overlay quad, so it must come
 * first. World labels get a font built on the same texture handle as screen text.
 */
#include "engine/ui/UiOverlay.h"

#include "engine/render/Renderer.h"

namespace eng {

void UiOverlay::Attach(Renderer& renderer, const FontAtlas* font, const IconAtlas& icons) {
  // Makes repeated calls cheap, so the caller can attach every frame.
  if (renderer_ == &renderer) return;
  renderer_ = &renderer;
  TextureStore& store = renderer.textures();
  icons_ = store.Create(icons.width(), icons.height(), TextureFormat::RGBA8, icons.pixels());
  // Without repeat, sampling at the atlas border doesn't blend in texels from the opposite edge.
  if (TextureData* t = store.GetMutable(icons_)) t->repeat = false;
  // Drops a handle that belonged to a previous renderer, in case there is no font now.
  font_ = 0;
  if (!font) return;
  font_ = store.Create(font->width(), font->height(), TextureFormat::R8, font->pixels());
  if (TextureData* t = store.GetMutable(font_)) t->repeat = false;
  renderer.SetFont(MakeWorldFont(*font, font_));
}

void UiOverlay::Submit(const UiDrawList& list, Renderer& renderer) const {
  Overlay& overlay = renderer.overlay();
  overlay.Clear();
  for (const UiQuad& q : list.quads) overlay.Add(ToOverlayQuad(q, icons_, font_));
}

std::shared_ptr<Font> MakeWorldFont(const FontAtlas& atlas, TextureHandle texture) {
  auto font = std::make_shared<Font>();
  const FontFace& face = atlas.face(false);
  font->texture = texture;
  font->distanceField = true;
  font->lineHeight = face.lineHeight();
  font->ascent = face.ascent;
  const Vec2 texel(1.0f / atlas.width(), 1.0f / atlas.height());
  for (const auto& [codepoint, g] : face.glyphs) {
    Glyph out;
    // Texel positions become fractions of the atlas: x = 64 in a 512-wide atlas gives 0.125. The
    // sizes and offsets below stay in baked units.
    out.uvMin = Vec2(g.x, g.y) * texel;
    out.uvMax = Vec2(g.x + g.w, g.y + g.h) * texel;
    out.size = Vec2(g.w, g.h);
    out.offset = Vec2(g.xOffset, -g.yOffset);  // the atlas's offsets are y down
    out.advance = g.advance;
    font->glyphs[static_cast<char32_t>(codepoint)] = out;
  }
  return font;
}

OverlayQuad ToOverlayQuad(const UiQuad& q, TextureHandle icons, TextureHandle font) {
  OverlayQuad o;
  for (int i = 0; i < 4; ++i) o.corners[i] = q.corners[i];
  o.uvMin = q.uvMin;
  o.uvMax = q.uvMax;
  o.color = q.color;
  o.text = q.texture == UiTexture::Font;
  // The quad names only a kind of atlas; the actual handle is chosen here, and the text flag
  // follows the same choice.
  o.texture = o.text ? font : icons;
  o.textWeight = q.textWeight;
  o.fill = q.fill == UiFill::Radial ? OverlayFill::Radial : OverlayFill::None;
  o.fillAmount = q.fillAmount;
  return o;
}

}  // namespace eng
