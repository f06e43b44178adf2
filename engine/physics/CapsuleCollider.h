// A capsule collider: `center`, `radius`, end-to-end `height` along `direction`
// (0/1/2 = the object's x/y/z). A height below twice the radius makes it a sphere.
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  static void Fields(FieldList<CapsuleCollider>& f) {
    BaseFields(f);
    f("center", &CapsuleCollider::center)("radius", &CapsuleCollider::radius)("height", &CapsuleCollider::height)(
        "direction", &CapsuleCollider::direction);
  }
  LocalShape localShape() const override { return {ColliderType::Capsule, center, Vec3(radius, height, 0), direction}; }

 protected:
  void ClampFields() override;
};

}  // namespace eng
