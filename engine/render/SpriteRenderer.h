// A flat picture in the world: a quad of `size` in its object's x-y plane, facing -z,
// with a built-in texture by name (see Texture.h) and a colour whose alpha fades it.
// Always drawn as transparent, sorted back to front; sortingOrder breaks ties (higher
// draws later, on top).
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/render/Texture.h"

namespace eng {

class Renderer;

class SpriteRenderer : public Component {
 public:
  std::string sprite = "softCircle";
  Color color = Color::White();
  Vec2 size{1, 1};
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;

  static void Fields(FieldList<SpriteRenderer>& f) {
    f("sprite", &SpriteRenderer::sprite)("color", &SpriteRenderer::color)("size", &SpriteRenderer::size)(
        "sortingOrder", &SpriteRenderer::sortingOrder)("flipX", &SpriteRenderer::flipX)("flipY",
                                                                                        &SpriteRenderer::flipY);
  }

  void OnEnable() override;
  void OnDisable() override;
  // A texture made in code; overrides the named sprite.
  void SetTexture(TextureHandle handle) { texture_ = handle; }
  TextureHandle ResolveTexture(TextureStore& textures);

 private:
  friend class Renderer;
  int renderSlot_ = -1;
  Renderer* renderer_ = nullptr;
  TextureHandle texture_ = 0;
  std::string resolvedName_;
  TextureHandle resolved_ = 0;
};

}  // namespace eng
