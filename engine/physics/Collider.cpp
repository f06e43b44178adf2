/*
 * Builds a collider's world shape from its local parameters and live transform, and registers the
 * component with the PhysicsWorld while it is enabled. worldShape() stores nothing; the world
 * keeps its own copy and decides when to refresh it.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
constexpr float kMinSize = 1e-3f;
}

Shape Collider::worldShape() const {
  const Transform& t = transform();
  LocalShape local = localShape();
  Vec3 center = t.TransformPoint(local.center);
  Vec3 scale = glm::abs(t.lossyScale());
  Quat rotation = t.rotation();
  Vec3 dims = glm::max(local.dims, Vec3(kMinSize));
  switch (local.type) {
    case ColliderType::Box:
      return Shape::Box(center, glm::mat3_cast(rotation), dims * scale * 0.5f);
    case ColliderType::Sphere:
      return Shape::Sphere(center, dims.x * std::max({scale.x, scale.y, scale.z}));
    case ColliderType::Capsule: {
      int axis = std::clamp(local.direction, 0, 2);
      float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      float radius = dims.x * across;
      // Height includes the round ends. Radius 0.5 and height 2 along y with y scale 2 give half
      // 2, so the segment ends lie 1.5 from the centre. A height below twice the radius leaves
      // offset 0, a sphere.
      float half = std::max(dims.y * 0.5f * scale[axis], radius);
      Vec3 along(0);
      along[axis] = 1;
      Vec3 offset = rotation * along * (half - radius);
      return Shape::Capsule(center - offset, center + offset, radius);
    }
  }
  return Shape::Sphere(center, 0);
}

float Collider::ClampSize(float value, const char* field) {
  if (value > 0) return value;
  log().Warning(TypeName() + " on " + name() + ": " + field + " " + std::to_string(value) + " is not positive; using " +
                std::to_string(kMinSize));
  return kMinSize;
}

void Collider::OnEnable() {
  world_ = engine().Get<PhysicsWorld>();
  if (world_) world_->Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
  world_ = nullptr;
}

}  // namespace eng
