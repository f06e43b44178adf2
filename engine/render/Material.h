// A renderer's material: colour properties by name, an optional texture with tiling and
// offset, and how it is shaded. Each renderer owns its own Material, so changing one
// piece's colour never changes another's; instancing batches them anyway, since the
// colours travel per instance.
//
//   renderer->material().SetColor("_BaseColor", Lerp(hit, normal, t));
//   Color c = renderer->material().GetColor("_EmissionColor");
//
// "_BaseColor" (also "_Color") multiplies the lit surface and the texture; its alpha
// below 1 draws the renderer as transparent. "_EmissionColor" is added unlit. Other
// names are kept (Get returns what Set stored) but do not change the picture; getting a
// name never set gives black, like an unset shader property.
//
// In files: "material": {"color": "#ffcc00", "emission": "#000000", "shading": "Lit",
//   "texture": "checker", "textureScale": [4, 4], "textureOffset": [0, 0]}
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Texture.h"

namespace eng {

enum class Shading : uint8_t { Lit, Unlit };
TIDY_ENUM_NAMES(Shading, "Lit", "Unlit")

class Material {
 public:
  Material() = default;
  // A copy takes the values, not the copied material's listener.
  Material(const Material& other) { *this = other; }
  Material& operator=(const Material& other);

  Color color{1, 1, 1, 1};
  Color emission{0, 0, 0, 1};
  Shading shading = Shading::Lit;
  std::string texture;  // a built-in texture name; empty for none
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  bool transparent = false;  // also when the colour's alpha is below 1

  static void Fields(FieldList<Material>& f) {
    f("color", &Material::color)("emission", &Material::emission)("shading", &Material::shading)(
        "texture", &Material::texture)("textureScale", &Material::textureScale)(
        "textureOffset", &Material::textureOffset)("transparent", &Material::transparent)("extraColors",
                                                                                          &Material::extraColors_);
  }

  // The Set... calls tell the listener (the renderer's drawn copy must change); plain
  // field writes do not, so code holding a Material across frames uses these.
  void SetColor(std::string_view name, Color c);
  Color GetColor(std::string_view name) const;
  bool HasColor(std::string_view name) const;
  // The main texture's tiling and offset.
  void SetTextureScale(Vec2 s) {
    textureScale = s;
    Notify();
  }
  void SetTextureOffset(Vec2 o) {
    textureOffset = o;
    Notify();
  }
  Vec2 GetTextureScale() const { return textureScale; }
  Vec2 GetTextureOffset() const { return textureOffset; }
  // A texture made in code (a TextureStore handle); overrides the named one.
  void SetTexture(TextureHandle handle) {
    textureHandle_ = handle;
    Notify();
  }
  TextureHandle textureHandle() const { return textureHandle_; }
  bool isTransparent() const { return transparent || color.a < 0.999f; }
  // Who hears of changes made through the Set... calls (one listener; null for none).
  void SetListener(void (*changed)(void* target), void* target) {
    changed_ = changed;
    target_ = target;
  }

 private:
  struct NamedColor {
    std::string name;
    Color color;
    static void Fields(FieldList<NamedColor>& f) { f("name", &NamedColor::name)("color", &NamedColor::color); }
  };
  void Notify() {
    if (changed_) changed_(target_);
  }
  std::vector<NamedColor> extraColors_;
  TextureHandle textureHandle_ = 0;
  void (*changed_)(void*) = nullptr;
  void* target_ = nullptr;
};

}  // namespace eng
