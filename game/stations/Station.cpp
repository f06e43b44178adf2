/*
 * Runs two separate animations: the tip, polled by a routine begun in Start, and the rise out of
 * the ground, begun by Unlock. TipDisplay starts a tween only when the wanted state changes, and
 * oneTimeShow records the state last asked for. Upgrade calls go straight on to the idle machine
 * and do nothing without one.
 */
#include "game/stations/Station.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/feedback/TipTween.h"
#include "game/stations/IdleMachine.h"
#include "game/stations/LockStation.h"

namespace game {

using eng::Vec3;
using Quillfern::Managers::EventManager;

void Station::Fields(eng::FieldList<Station>& f) {
  TIDY_FIELD(f, mode);
  TIDY_FIELD(f, drillPos);
  TIDY_FIELD(f, startPoint);
  TIDY_FIELD(f, endPoint);
  TIDY_FIELD(f, aiPos);
  TIDY_FIELD(f, recievePos);
  TIDY_FIELD(f, idleMachine);
  TIDY_FIELD(f, lockStation);
  TIDY_FIELD(f, unlockPrice);
  TIDY_FIELD(f, unlockTitle);
  TIDY_FIELD(f, unlockDesctiption);
  TIDY_FIELD(f, unlockCurve);
  TIDY_FIELD(f, tipPanel);
  TIDY_FIELD(f, tipCurve);
  TIDY_FIELD(f, tipShowRange);
  TIDY_FIELD(f, oneTimeShow);
  TIDY_FIELD(f, player);
  TIDY_FIELD(f, tipSize);
  TIDY_FIELD(f, currentlockStation);
  TIDY_FIELD(f, reachedToTarget);
}

void Station::Methods(eng::MethodList<Station>& m) {
  m("Unlock", &Station::Unlock)("OnUpgradeMachineCapacity", &Station::OnUpgradeMachineCapacity)(
      "OnUpgradeMachineSpeed", &Station::OnUpgradeMachineSpeed);
}

void Station::Start() {
  player = gameObject().scene().FindWithTag("Player");
  // Taken before the tip routine starts, because the tweens scale the panel and need its original
  // size as their base.
  if (tipPanel) tipSize = tipPanel->transform().localScale();
  StartRoutine(TipDisplay());
  Subscribe(EventManager::ReachedToTargetLevel, &Station::ReachedToTargetLevel);
}

Vec3 Station::RecievePos() const { return recievePos ? recievePos->position() : transform().position(); }

int Station::MachineCapacityLevel() const { return idleMachine ? idleMachine->CapacityLevel() : 0; }

int Station::MachineSpeedLevel() const { return idleMachine ? idleMachine->SpeedLevel() : 0; }

void Station::Unlock() {
  // A station without a pad rises all the same. The object may be inactive while locked, so it is
  // switched on before the animation starts on it.
  if (LockStation* pad = currentlockStation.get()) pad->Unlock();
  gameObject().SetActive(true);
  StartRoutine(UnlockAnimation());
}

void Station::OnUpgradeMachineCapacity() {
  if (game::IdleMachine* machine = idleMachine.get()) machine->UpgradeCapacity();
}

void Station::OnUpgradeMachineSpeed() {
  if (game::IdleMachine* machine = idleMachine.get()) machine->UpgradeSpeed();
}

// Any gate counts, and nothing here clears the flag again.
void Station::ReachedToTargetLevel(GateSystem* gate) { reachedToTarget = true; }

bool Station::TipHiddenForGood() const { return mode == game::StationMode::Collecter && reachedToTarget; }

// Checks once a second whether the character is near enough to see the tip.
eng::Routine Station::TipDisplay() {
  if (!tipPanel) co_return;
  tipPanel->SetActive(false);
  // The random wait spreads the checks of many stations over different frames.
  co_await eng::WaitSeconds(random().Range(0.1f, 2.0f));
  while (true) {
    if (!tipPanel) co_return;
    Vec3 centre = tipPanel->transform().position();
    centre.y = 0;
    // The tip's own height is dropped, so the distance runs from the ground below it. With a range
    // of 10, a tip above the origin and a player at (6, 0, 8) are exactly 10 apart, which is not
    // near.
    const bool near = player && glm::distance(centre, player->transform().position()) < tipShowRange;
    if (!TipHiddenForGood() && near) {
      if (!oneTimeShow) StartRoutine(ShowTip(true));
    } else if (oneTimeShow) {
      StartRoutine(ShowTip(false));
    }
    co_await eng::WaitSeconds(1);
  }
}

eng::Routine Station::ShowTip(bool show) {
  // This is a plain function returning the tween's routine, not a routine itself, so the flag
  // changes at the call and the next check does not start the same tween again.
  oneTimeShow = show;
  return TipTween(time(), tipPanel, tipCurve, tipSize, show);
}

// Rises along the unlock curve with its volumes off, then starts working a second later.
eng::Routine Station::UnlockAnimation() {
  // Only triggers go off: the player cannot do business with a station that is still rising.
  SetVolumes(false, true);
  float t = 0;
  const Vec3 p = transform().position();
  Vec3 placed = p;
  while (t < 1) {
    t += time().deltaTime * 0.7f;
    // The curve gives the world height itself, not an offset from the starting height. At 0.7 per
    // second the rise takes about 1.4 seconds.
    placed = Vec3(p.x, unlockCurve.Evaluate(t), p.z);
    transform().SetPosition(placed);
    co_await eng::NextFrame();
  }
  transform().SetPosition(placed);
  co_await eng::WaitSeconds(1);
  SetVolumes(true, false);
}

void Station::SetVolumes(bool on, bool triggersOnly) {
  // Looks only at components on this object; colliders on children keep their state.
  for (auto& c : gameObject().components())
    if (auto* volume = dynamic_cast<eng::Collider*>(c.get()); volume && (volume->isTrigger || !triggersOnly))
      volume->SetEnabled(on);
}

std::string TraceName(const Station* station) { return station ? station->name() : std::string("null"); }

}  // namespace game
