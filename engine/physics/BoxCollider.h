// A box collider: `center` and `size` in the object's space.
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
 public:
  Vec3 center{0};
  Vec3 size{1};

  static void Fields(FieldList<BoxCollider>& f) {
    BaseFields(f);
    f("center", &BoxCollider::center)("size", &BoxCollider::size);
  }
  LocalShape localShape() const override { return {ColliderType::Box, center, size, 1}; }

 protected:
  void ClampFields() override;
};

}  // namespace eng
