/*
 * Lets callers use the container without checking that there is one: feedback and display then do
 * nothing, while the load flags are still kept. SetCountainer works out both flags afresh from
 * each load it is given.
 */
#include "game/player/REF.h"

#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"
#include "game/feedback/PoolTweens.h"
#include "game/player/Countainer.h"

namespace PlayerSystem {

void REF::Fields(eng::FieldList<REF>& f) {
  TIDY_FIELD(f, unloadCurve);
  TIDY_FIELD(f, numberTween);
  TIDY_FIELD(f, interactRange);
  TIDY_FIELD(f, collectY);
  TIDY_FIELD(f, movementSpeed);
  TIDY_FIELD(f, runSpeed);
  TIDY_FIELD(f, pushPower);
  TIDY_FIELD(f, pivot);
  TIDY_FIELD(f, targetPoint);
  TIDY_FIELD(f, head);
  TIDY_FIELD(f, toolHead);
  TIDY_FIELD(f, vacumePos);
  TIDY_FIELD(f, footPos);
  TIDY_FIELD(f, myRigidBody);
  TIDY_FIELD(f, countainer);
  TIDY_FIELD(f, vacumePoolTween);
  TIDY_FIELD(f, countainerFull);
  TIDY_FIELD(f, countainerEmpty);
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
  // With a max of 10, going from 9 to 10 raises true, 10 to 12 raises nothing, and 12 to 3 raises
  // false. The flag is stored after the call, since the comparison needs the old one.
  if (full != countainerFull) Quillfern::Managers::EventManager::OnCountainerFull(full);
  countainerFull = full;
  countainerEmpty = amount <= 0;
}

}  // namespace PlayerSystem
