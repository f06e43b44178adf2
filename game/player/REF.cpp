#include "game/player/REF.h"

#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"
#include "game/feedback/PoolTweens.h"
#include "game/player/Countainer.h"

namespace PlayerSystem {

void REF::Fields(eng::FieldList<REF>& f) {
  f("unloadCurve", &REF::unloadCurve)("numberTween", &REF::numberTween)("interactRange", &REF::interactRange)(
      "collectY", &REF::collectY)("movementSpeed", &REF::movementSpeed)("runSpeed", &REF::runSpeed)(
      "pushPower", &REF::pushPower)("pivot", &REF::pivot)("targetPoint", &REF::targetPoint)("head", &REF::head)(
      "toolHead", &REF::toolHead)("vacumePos", &REF::vacumePos)("footPos", &REF::footPos)(
      "myRigidBody", &REF::myRigidBody)("countainer", &REF::countainer)("vacumePoolTween", &REF::vacumePoolTween)(
      "countainerFull", &REF::countainerFull)("countainerEmpty", &REF::countainerEmpty);
}

eng::GameObject* REF::CountainerTrans() const { return countainer ? &countainer->gameObject() : nullptr; }

// Until the character carries a container, pieces head for its head point instead.
eng::Vec3 REF::CountainerHead() const {
  if (countainer) return countainer->Head();
  return head ? head->position() : eng::vec3::Zero;
}

void REF::FeedbackCountainer() const {
  if (countainer) countainer->Feedback();
}

void REF::SetCountainer(int amount, int max) {
  if (countainer) countainer->SetCountainer(amount, max);
  const bool full = amount >= max;
  if (full != countainerFull) Quillfern::Managers::EventManager::OnCountainerFull(full);
  countainerFull = full;
  countainerEmpty = amount <= 0;
}

}  // namespace PlayerSystem
