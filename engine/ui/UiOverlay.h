// Hands the interface to the renderer: the icon and font atlases as textures (made
// once), the font atlas again for the renderer's world labels (so screen and world text
// share one texture), and each frame's quads as overlay quads.
#pragma once
#include <memory>

#include "engine/render/Font.h"
#include "engine/render/Overlay.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class Renderer;

class UiOverlay {
 public:
  // Makes the textures in this renderer and lends it the world font; again only when
  // the renderer is a different one.
  void Attach(Renderer& renderer, const FontAtlas* font, const IconAtlas& icons);
  // Replaces the renderer's overlay with these quads.
  void Submit(const UiDrawList& list, Renderer& renderer) const;
  bool attachedTo(const Renderer& renderer) const { return renderer_ == &renderer; }

  TextureHandle iconTexture() const { return icons_; }
  TextureHandle fontTexture() const { return font_; }

 private:
  const Renderer* renderer_ = nullptr;
  TextureHandle icons_ = 0;
  TextureHandle font_ = 0;
};

// The regular face of a font atlas as the renderer's font, drawn from texture.
std::shared_ptr<Font> MakeWorldFont(const FontAtlas& atlas, TextureHandle texture);
OverlayQuad ToOverlayQuad(const UiQuad& quad, TextureHandle icons, TextureHandle font);

}  // namespace eng
