// A sphere collider: `center` in the object's space and `radius`, scaled by the
// object's largest scale axis.
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;

  static void Fields(FieldList<SphereCollider>& f) {
    BaseFields(f);
    f("center", &SphereCollider::center)("radius", &SphereCollider::radius);
  }
  LocalShape localShape() const override { return {ColliderType::Sphere, center, Vec3(radius, 0, 0), 1}; }

 protected:
  void ClampFields() override;
};

}  // namespace eng
