/*
 * Stores and looks up a material's colours by name. Both base names share one field and emission
 * has its own, and setting either calls Notify; other names go into a list searched in order, and
 * setting those stays silent because they don't affect the picture.
 */
#include "engine/render/Material.h"

namespace eng {

static bool IsBase(std::string_view n) { return n == "_BaseColor" || n == "_Color"; }

Material& Material::operator=(const Material& other) {
  color = other.color;
  emission = other.emission;
  shading = other.shading;
  texture = other.texture;
  textureScale = other.textureScale;
  textureOffset = other.textureOffset;
  transparent = other.transparent;
  extraColors_ = other.extraColors_;
  textureHandle_ = other.textureHandle_;
  // The listener fields are left out of the copy, so this material's own listener hears of the new
  // values; a copy under construction has none yet.
  Notify();
  return *this;
}

void Material::SetColor(std::string_view name, Color c) {
  if (IsBase(name)) {
    color = c;
    Notify();
  } else if (name == "_EmissionColor") {
    emission = c;
    Notify();
  } else {
    for (auto& e : extraColors_)
      if (e.name == name) {
        e.color = c;
        return;
      }
    extraColors_.push_back({std::string(name), c});
  }
}

Color Material::GetColor(std::string_view name) const {
  if (IsBase(name)) return color;
  if (name == "_EmissionColor") return emission;
  for (auto& e : extraColors_)
    if (e.name == name) return e.color;
  return Color(0, 0, 0, 0);
}

bool Material::HasColor(std::string_view name) const {
  if (IsBase(name) || name == "_EmissionColor") return true;
  for (auto& e : extraColors_)
    if (e.name == name) return true;
  return false;
}

}  // namespace eng
