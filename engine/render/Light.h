// The scene's sun: a directional light along its object's +z, with the sky/ground
// ambient that fills the shadowed side, and optional distance fog. One light counts:
// the first live one.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/render/DrawList.h"

namespace eng {

class Renderer;

class Light : public Component, public LightSettings {
 public:
  static void Fields(FieldList<Light>& f) {
    f("color", &Light::color)("intensity", &Light::intensity)("skyColor", &Light::skyColor)(
        "groundColor", &Light::groundColor)("fog", &Light::fog)("fogColor", &Light::fogColor)(
        "fogStart", &Light::fogStart)("fogEnd", &Light::fogEnd);
  }

  void OnEnable() override;
  void OnDisable() override;
  SceneLighting lighting() const;

 private:
  friend class Renderer;
  int renderSlot_ = -1;
  Renderer* renderer_ = nullptr;
};

}  // namespace eng
