// A rigid body: drives its object's position and rotation from velocity, gravity,
// forces and contacts.
//
// Dynamic bodies are moved by the physics step. A kinematic body is moved only by code
// (MovePosition / MoveRotation, or its transform): it pushes dynamic bodies and is never
// pushed. Setting the transform of any body teleports it. Bodies at rest go to sleep
// and wake on a force, a new velocity, a teleport or a moving contact.
//
// Bad input is refused: a non-finite position, velocity or force leaves the body as it
// was and writes an error to the log; a zero or negative mass is clamped, with a warning.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,    // newtons, integrated over the next physics step
  Impulse,  // a change of momentum, applied whole at the next physics step
};
TIDY_ENUM_NAMES(ForceMode, "Force", "Impulse")

class Rigidbody : public Component {
 public:
  float mass = 1;
  bool useGravity = true;
  float drag = 0;  // linear damping per second
  float angularDrag = 0.05f;
  // Rotation locks about the world axes; freezeRotation locks all three (the character
  // never tips over).
  bool freezeRotation = false;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;

  static void Fields(FieldList<Rigidbody>& f) {
    f("mass", &Rigidbody::mass)("useGravity", &Rigidbody::useGravity)("isKinematic", &Rigidbody::kinematic_)(
        "drag", &Rigidbody::drag)("angularDrag", &Rigidbody::angularDrag)("freezeRotation", &Rigidbody::freezeRotation)(
        "freezeRotationX", &Rigidbody::freezeRotationX)("freezeRotationY", &Rigidbody::freezeRotationY)(
        "freezeRotationZ", &Rigidbody::freezeRotationZ);
  }

  Vec3 velocity() const { return velocity_; }
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const { return angularVelocity_; }  // radians per second
  void SetAngularVelocity(Vec3 w);

  Vec3 position() const;
  Quat rotation() const;
  // Moves the body at the next physics step: a kinematic body travels there with the
  // matching velocity (pushing what is in the way); a dynamic one is placed there.
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const { return sleeping_; }

  Vec3 worldCenterOfMass() const;
  // Colliders that move with this body (on its object or below it).
  const std::vector<Collider*>& colliders() const { return colliders_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool Finite(Vec3 v, const char* what) const;
  float ValidMass();

  bool kinematic_ = false;
  bool sleeping_ = false;
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  Vec3 force_{0};
  Vec3 impulse_{0};
  Vec3 torque_{0};
  Vec3 angularImpulse_{0};
  bool hasMoveTarget_ = false;
  bool hasRotationTarget_ = false;
  Vec3 moveTarget_{0};
  Quat rotationTarget_{1, 0, 0, 0};
  float sleepTimer_ = 0;

  // What the world keeps for the step.
  PhysicsWorld* world_ = nullptr;
  std::vector<Collider*> colliders_;
  Vec3 pose_{0};  // the object's world position as last written or read
  Quat orientation_{1, 0, 0, 0};
  Vec3 localCenterOfMass_{0};
  Vec3 inverseInertia_{1};  // about the centre of mass, in the body's axes
  float boundingRadius_ = 0.5f;
  float massUsed_ = 0;
  bool massDirty_ = true;
  uint32_t transformChange_ = 0;
  int solverIndex_ = 0;
  bool stepping_ = false;   // moved by this step
  bool processed_ = false;  // its contacts were found this step
  bool queriesTriggers_ = true;
  bool sleptBefore_ = false;  // asleep at the last trigger update
  struct CachedImpulse {
    uint64_t key;
    float normal;
    Vec3 tangent;
  };
  std::vector<CachedImpulse> impulses_;  // last step's, to warm-start the solver
  uint32_t contactsBegin_ = 0;
  uint32_t contactsEnd_ = 0;
};

}  // namespace eng
