#include "game/frame/PlayerLocomotion.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/REF.h"
#include "game/player/Player.h"

namespace PlayerSystem {

using Quillfern::Managers::EventManager;

void PlayerLocomotion::Fields(eng::FieldList<PlayerLocomotion>& f) {
  f("jumpCurve", &PlayerLocomotion::jumpCurve)("jumpToBoatDelay", &PlayerLocomotion::jumpToBoatDelay)(
      "landToBoatDelay", &PlayerLocomotion::landToBoatDelay)("jumpSpeed", &PlayerLocomotion::jumpSpeed)(
      "boatTimeSpeed", &PlayerLocomotion::boatTimeSpeed)("boatMoveSpeed", &PlayerLocomotion::boatMoveSpeed)(
      "boatDistance", &PlayerLocomotion::boatDistance)(
      "countainerLocalScaleFixer", &PlayerLocomotion::countainerLocalScaleFixer);
}

void PlayerLocomotion::Awake() {
  player = GetComponent<Player>();
  if (player) reference = &player->reference;
  gameManager = gameObject().scene().FindObjectOfType<Quillfern::Managers::GameManager>();
}

void PlayerLocomotion::Start() {
  player = GetComponent<Player>();
  EventManager::OnBoat.Subscribe(this, &PlayerLocomotion::OnBoat);
}

void PlayerLocomotion::OnDisable() { EventManager::OnBoat.Unsubscribe(this, &PlayerLocomotion::OnBoat); }

void PlayerLocomotion::FixedUpdate() {
  if (onBoat) return;
  if (gameManager) Move();
}

void PlayerLocomotion::OnBoat(game::BoatSystem* boat) { onBoat = true; }

void PlayerLocomotion::Move() {
  // A record without its body or points (a half-built character) cannot move.
  if (!reference || !reference->Rb() || !reference->Pivot() || !reference->TargetPoint()) return;
  const float speed = gameManager->GetCharacterSpeed();
  const eng::Vec3 direction = gameManager->GetCharacterDirection();
  eng::Rigidbody& body = *reference->Rb();
  const eng::Vec3 p = body.position();
  const eng::Vec3 lookPoint{p.x + direction.x, p.y, p.z + direction.z};
  if (!eng::Approximately(lookPoint, p)) transform().SetRotation(eng::LookRotation(lookPoint - p));
  const eng::Vec3 toward = eng::Normalized(reference->TargetPoint()->position() - p);
  const float factor = player && player->Vacuming() ? reference->MovementSpeed() : reference->RunSpeed();
  body.SetVelocity(toward * time().deltaTime * factor);
  reference->Pivot()->SetLocalScale(eng::Vec3(speed));
}

}  // namespace PlayerSystem
