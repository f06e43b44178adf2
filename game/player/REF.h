// The player character's reference record: its tuning values and the scene points all
// of its components use. Owned by Player and shared (not copied) by the others. It is
// also the one place where the container's load is shown and its full and empty flags
// change.
#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace eng {
class Rigidbody;
}
namespace game {
class PoolTweens;
}

namespace PlayerSystem {

class Countainer;

struct REF {
  eng::Curve unloadCurve;
  eng::Ref<game::PoolTweens> numberTween;
  float interactRange = 1;
  float collectY = 1;
  float movementSpeed = 220;  // while vacuuming
  float runSpeed = 450;       // otherwise
  float pushPower = 500;
  eng::Ref<eng::Transform> pivot;        // scaled to the current speed each physics step
  eng::Ref<eng::Transform> targetPoint;  // child of the pivot, ahead of the character
  eng::Ref<eng::Transform> head;
  eng::Ref<eng::Transform> toolHead;
  eng::Ref<eng::Transform> vacumePos;
  eng::Ref<eng::Transform> footPos;
  eng::Ref<eng::Rigidbody> myRigidBody;
  eng::Ref<Countainer> countainer;
  eng::Ref<game::PoolTweens> vacumePoolTween;
  bool countainerFull = false;
  bool countainerEmpty = false;

  static void Fields(eng::FieldList<REF>& f);

  const eng::Curve& UnloadCurve() const { return unloadCurve; }
  game::PoolTweens* VacumePoolTween() const { return vacumePoolTween.get(); }
  game::PoolTweens* NumberTween() const { return numberTween.get(); }
  eng::Transform* TargetPoint() const { return targetPoint.get(); }
  eng::Transform* Pivot() const { return pivot.get(); }
  eng::Transform* VacumePos() const { return vacumePos.get(); }
  eng::Rigidbody* Rb() const { return myRigidBody.get(); }
  float MovementSpeed() const { return movementSpeed; }
  float RunSpeed() const { return runSpeed; }
  float InteractRange() const { return interactRange; }
  float CollectY() const { return collectY; }
  float PushPower() const { return pushPower; }
  bool CountainerEmpty() const { return countainerEmpty; }
  bool CountainerIsNotFull() const { return !countainerFull; }

  eng::GameObject* CountainerTrans() const;
  eng::Vec3 CountainerHead() const;
  eng::Vec3 FootPos() const { return footPos->position(); }
  eng::Transform* Head(bool withTool) const { return withTool ? toolHead.get() : head.get(); }
  void FeedbackCountainer() const;
  // Shows the load and raises the container-full event when the load crosses the
  // capacity, either way.
  void SetCountainer(int amount, int max);
};

}  // namespace PlayerSystem
