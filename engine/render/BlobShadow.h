// A soft round shadow on the ground under a character or prop: a dark disc of `radius`
// at the object's x and z, `lift` above its own height (its feet), or at `groundHeight`
// when useGroundHeight is set (things that jump or float). Cheaper than a shadow map and
// it reads well from the high three-quarter camera. All blob shadows are one draw call.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace eng {

class Renderer;

class BlobShadow : public Component {
 public:
  float radius = 0.5f;
  float opacity = 0.3f;
  float lift = 0.02f;
  bool useGroundHeight = false;
  float groundHeight = 0;

  static void Fields(FieldList<BlobShadow>& f) {
    f("radius", &BlobShadow::radius)("opacity", &BlobShadow::opacity)("lift", &BlobShadow::lift)(
        "useGroundHeight", &BlobShadow::useGroundHeight)("groundHeight", &BlobShadow::groundHeight);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int renderSlot_ = -1;
  Renderer* renderer_ = nullptr;
};

}  // namespace eng
