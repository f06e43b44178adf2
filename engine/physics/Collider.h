// Base of the collider components: a solid shape or a trigger volume that follows its
// object's transform, scale included.
//
// A collider on an object (or under an object) with a Rigidbody moves with that body;
// one without is static level geometry. Switching the component off (or deactivating
// its object) takes it out of the world: its trigger contacts end without a "left"
// call, and switching it on again inside a volume reports "entered" again.
//
// Field changes (centre, size, radius...) take effect at the next physics step, and for
// queries as PhysicsWorld.h describes.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Shape.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;

enum class ColliderType : uint8_t { Box, Sphere, Capsule };

class Collider : public Component {
 public:
  bool isTrigger = false;
  // A contact takes the smaller friction of its two colliders, so a character whose
  // collider has 0 glides along walls and runs at full speed whatever it touches.
  float friction = 0.6f;

  Rigidbody* attachedRigidbody() const { return body_; }
  // World extent and shape at the transform's current placement.
  Bounds bounds() const { return worldShape().bounds(); }
  Shape worldShape() const;

  // The shape's parameters in the object's own space: box dims = size, sphere dims.x =
  // radius, capsule dims = (radius, height) along `direction` (0/1/2 = x/y/z).
  struct LocalShape {
    ColliderType type = ColliderType::Box;
    Vec3 center{0};
    Vec3 dims{1};
    int direction = 1;
    bool operator==(const LocalShape&) const = default;
  };
  virtual LocalShape localShape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class T>
  static void BaseFields(FieldList<T>& f) {
    f("isTrigger", &Collider::isTrigger)("friction", &Collider::friction);
  }
  // Puts a zero or negative size back to the smallest one, with a warning.
  virtual void ClampFields() = 0;
  float ClampSize(float value, const char* field);

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  Rigidbody* body_ = nullptr;
  int32_t proxy_ = -1;
  LocalShape applied_;  // what the world's copy of the shape was built from
};

}  // namespace eng
