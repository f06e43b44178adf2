/*
 * Takes requests from game code and keeps them on the body. Velocities are replaced at once, while
 * forces, impulses and move targets are only stored here, to be picked up by the physics step.
 * Each setter checks its input before touching any state, so a refused call changes nothing.
 * Enabling looks up the PhysicsWorld and joins it; disabling leaves that same world.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
constexpr float kMinMass = 1e-3f;

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool Rigidbody::Finite(Vec3 v, const char* what) const {
  if (IsFinite(v)) return true;
  log().Error("Rigidbody on " + name() + ": refused a " + what + " that is not a finite number");
  return false;
}

float Rigidbody::ValidMass() {
  // Written as !(mass > 0) so that NaN, which fails every comparison, is caught too. The clamped
  // value is written back to the public field, so the warning isn't repeated until another bad
  // mass is set.
  if (!(mass > 0) || !std::isfinite(mass)) {
    log().Warning("Rigidbody on " + name() + ": mass " + std::to_string(mass) + " is not positive; using " +
                  std::to_string(kMinMass));
    mass = kMinMass;
  }
  return mass;
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (!Finite(v, "velocity")) return;
  velocity_ = v;
  // A zero velocity is stored without waking, so stopping a body that sleeps leaves it asleep.
  if (v != Vec3(0)) WakeUp();
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (!Finite(w, "angular velocity")) return;
  angularVelocity_ = w;
  if (w != Vec3(0)) WakeUp();
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::MovePosition(Vec3 p) {
  if (!Finite(p, "position")) return;
  moveTarget_ = p;
  hasMoveTarget_ = true;
  WakeUp();
}

void Rigidbody::MoveRotation(Quat q) {
  // The squared length must reach 1e-12 (a length of 1e-6), because normalize divides by the
  // length.
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
      glm::dot(q, q) < 1e-12f) {
    log().Error("Rigidbody on " + name() + ": refused a rotation that is not a finite, non-zero quaternion");
    return;
  }
  rotationTarget_ = glm::normalize(q);
  hasRotationTarget_ = true;
  WakeUp();
}

void Rigidbody::SetKinematic(bool kinematic) {
  // Setting the same mode again must not wipe the velocity and pending forces below.
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  velocity_ = angularVelocity_ = Vec3(0);
  force_ = impulse_ = torque_ = angularImpulse_ = Vec3(0);
  impulses_.clear();
  WakeUp();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!Finite(force, "force") || kinematic_) return;
  (mode == ForceMode::Impulse ? impulse_ : force_) += force;
  if (force != Vec3(0)) WakeUp();
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (!Finite(torque, "torque") || kinematic_) return;
  (mode == ForceMode::Impulse ? angularImpulse_ : torque_) += torque;
  if (torque != Vec3(0)) WakeUp();
}

void Rigidbody::Sleep() {
  if (kinematic_) return;
  sleeping_ = true;
  sleepTimer_ = 0;
  // Cleared so that a later wake starts from rest instead of resuming the old motion.
  velocity_ = angularVelocity_ = Vec3(0);
}

void Rigidbody::WakeUp() {
  sleeping_ = false;
  sleepTimer_ = 0;
}

Vec3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * localCenterOfMass_; }

void Rigidbody::OnEnable() {
  world_ = engine().Get<PhysicsWorld>();
  if (world_) world_->Add(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
  world_ = nullptr;
}

}  // namespace eng
