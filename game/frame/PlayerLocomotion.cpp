#include "game/frame/PlayerLocomotion.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shape.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/REF.h"
#include "game/player/BoatSystem.h"
#include "game/player/Player.h"
#include "game/player/PlayerMachineManager.h"

namespace PlayerSystem {

using Quillfern::Managers::EventManager;

namespace {
// One step along the jump onto the boat: the ground track from `from` to `to`, raised
// by the arc's height, turning towards no rotation.
void AlongArc(eng::Transform& item, eng::Vec3 from, eng::Vec3 to, float t, float height) {
  item.SetPosition(eng::Lerp(from, to, t) + height * eng::vec3::Up);
  // Each turn starts from the rotation the step before left, so the item straightens sooner than t
  // alone suggests and is fully at identity when t is 1.
  item.SetRotation(eng::Slerp(item.rotation(), eng::Identity(), t));
}

eng::Transform* TransformOf(eng::GameObject* object) { return object ? &object->transform() : nullptr; }

// Heading straight into a fixed block, the contact alone leaves almost no speed along its
// face and the character sticks. Turn the run along the face instead, towards the
// block's nearer end, so walking into a station from behind carries the character round.
eng::Vec3 AlongBlocks(eng::PhysicsWorld& world, eng::Vec3 at, eng::Vec3 toward, float reach) {
  constexpr float kKneeHeight = 0.5f;  // under the lowest station block, over the ground
  constexpr float kHeadOn = 0.5f;      // cosine: within 60 degrees of the face's normal
  if (toward.x == 0 && toward.z == 0) return toward;
  const eng::Vec3 knee = at + kKneeHeight * eng::vec3::Up;
  eng::Collider* near[8];
  const int count = world.OverlapSphere(knee + toward * (reach - PlayerLocomotion::kBodyRadius),
                                        PlayerLocomotion::kBodyRadius, near, false);
  for (int i = 0; i < count; ++i) {
    const eng::Rigidbody* body = near[i]->attachedRigidbody();
    if (body && !body->isKinematic()) continue;  // pushable
    const eng::Shape shape = near[i]->worldShape();
    if (shape.kind != eng::ShapeKind::Box) continue;
    const eng::BoxDistance face = eng::PointToBox(shape, knee);
    eng::Vec3 normal{face.normal.x, 0, face.normal.z};
    if (glm::length(normal) < 0.7f) continue;  // the ground or a step, not a wall
    normal = glm::normalize(normal);
    if (-glm::dot(toward, normal) < kHeadOn) continue;
    eng::Vec3 along = toward - glm::dot(toward, normal) * normal;
    if (glm::length(along) < 1e-3f) {
      const eng::Vec3 side{-normal.z, 0, normal.x};
      along = glm::dot(side, knee - shape.center) >= 0 ? side : -side;
    }
    return glm::normalize(along);
  }
  return toward;
}
}  // namespace

void PlayerLocomotion::Fields(eng::FieldList<PlayerLocomotion>& f) {
  f("jumpCurve", &PlayerLocomotion::jumpCurve)("jumpToBoatDelay", &PlayerLocomotion::jumpToBoatDelay)(
      "landToBoatDelay", &PlayerLocomotion::landToBoatDelay)("jumpSpeed", &PlayerLocomotion::jumpSpeed)(
      "boatTimeSpeed", &PlayerLocomotion::boatTimeSpeed)("boatMoveSpeed", &PlayerLocomotion::boatMoveSpeed)(
      "boatDistance", &PlayerLocomotion::boatDistance)(
      "countainerLocalScaleFixer", &PlayerLocomotion::countainerLocalScaleFixer);
}

void PlayerLocomotion::Awake() {
  player = GetComponent<Player>();
  // Points into the Player component itself, so it is usable only as long as that component lives.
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

// One ride per level, whatever else raises the boat event.
void PlayerLocomotion::OnBoat(game::BoatSystem* boat) {
  if (onBoat) return;
  // Set before the routine starts, so a second event returns early and FixedUpdate stops steering
  // from its next call.
  onBoat = true;
  if (boat && boat->BoatPoint()) StartRoutine(BoatRoutine(boat));
}

eng::Routine PlayerLocomotion::BoatRoutine(eng::Ref<game::BoatSystem> boat) {
  using eng::Vec3;
  eng::Rigidbody* body = reference && reference->Rb() ? reference->Rb() : GetComponent<eng::Rigidbody>();
  if (body) {
    // The body must be at rest and kinematic, or physics would work against the positions the
    // routine sets below.
    body->SetVelocity(Vec3(0));
    body->SetKinematic(true);
  }
  // Both ends of the player's track are fixed before the wait. The tool and the container instead
  // aim at the current position of their points in each step.
  const Vec3 jumpStart = transform().position();
  const Vec3 jumpEnd = boat->BoatPoint()->position();
  co_await eng::WaitSeconds(jumpToBoatDelay);
  if (!boat || !boat->BoatPoint()) co_return;

  // The tool and the container come along.
  auto* machines = GetComponent<PlayerMachineManager>();
  eng::Ref<eng::Transform> tool = machines ? TransformOf(machines->Tool()) : nullptr;
  eng::Ref<eng::Transform> countainer = machines ? TransformOf(machines->Countainer()) : nullptr;
  // Start positions are taken before the new parents are set. The zero vector only fills in for an
  // absent item and is not used.
  const Vec3 toolStart = tool ? tool->position() : Vec3(0);
  const Vec3 countainerStart = countainer ? countainer->position() : Vec3(0);
  eng::Ref<eng::Transform> countainerPoint = boat->CountainerPoint();
  auto fixCountainerPoint = [&] {
    if (countainerPoint) countainerPoint->SetLocalScale(countainerLocalScaleFixer);
  };
  if (tool) tool->SetParent(boat->BoatPoint(), true);
  if (countainer && countainerPoint) countainer->SetParent(countainerPoint.get(), true);

  // Jump.
  for (float t = 0; t < 1;) {
    // t is progress, not seconds: with jumpSpeed 2 the jump lasts about half a second, and a frame
    // of 0.02 s adds 0.04. The speed must be above 0, or the loop would not end.
    t += time().deltaTime * jumpSpeed;
    const float height = jumpCurve.Evaluate(t);
    AlongArc(transform(), jumpStart, jumpEnd, t, height);
    if (tool && boat->ToolPoint()) AlongArc(*tool, toolStart, boat->ToolPoint()->position(), t, height);
    if (countainer && countainerPoint) AlongArc(*countainer, countainerStart, countainerPoint->position(), t, height);
    fixCountainerPoint();
    co_await eng::NextFrame();
    if (!boat || !boat->BoatPoint()) co_return;
  }

  // Land.
  boat->Ripple();
  transform().SetParent(boat->BoatPoint(), true);
  // Puts the player exactly on the point, clearing any height the curve ends with and any movement
  // of the boat since jumpEnd was taken.
  transform().SetLocalPosition(Vec3(0));
  fixCountainerPoint();
  co_await eng::WaitSeconds(landToBoatDelay);
  if (!boat) co_return;

  // Set off. The step per frame grows with the progress, so the boat speeds up and
  // arrives long before the progress is full.
  eng::Ref<eng::Transform> hull = boat->BoatAnim() ? &boat->BoatAnim()->transform() : &boat->transform();
  // The direction is a fixed world axis, so the hull's own rotation does not change the course.
  const Vec3 target = hull->position() + boatDistance * eng::vec3::Forward;
  boat->PlayWaves();
  for (float t = 0; t < 1;) {
    t += time().deltaTime * boatTimeSpeed;
    if (t > kSuccessProgress && !success) {
      // The condition stays true in the later frames; the flag keeps the event to a single raise.
      success = true;
      EventManager::OnSuccess();
    }
    if (hull) hull->SetPosition(eng::MoveTowards(hull->position(), target, eng::Lerp(0.0f, boatMoveSpeed, t)));
    transform().SetLocalPosition(Vec3(0));
    fixCountainerPoint();
    co_await eng::NextFrame();
  }
  log().Info("End!...");
}

void PlayerLocomotion::Move() {
  // A record without its body or points (a half-built character) cannot move.
  if (!reference || !reference->Rb() || !reference->Pivot() || !reference->TargetPoint()) return;
  const float speed = gameManager->GetCharacterSpeed();
  const eng::Vec3 direction = gameManager->GetCharacterDirection();
  eng::Rigidbody& body = *reference->Rb();
  const eng::Vec3 p = body.position();
  const eng::Vec3 lookPoint{p.x + direction.x, p.y, p.z + direction.z};
  if (!eng::Approximately(lookPoint, p)) transform().SetRotation(eng::LookRotation(lookPoint - p));
  eng::Vec3 toward = eng::Normalized(reference->TargetPoint()->position() - p);
  const float factor = player && player->Vacuming() ? reference->MovementSpeed() : reference->RunSpeed();
  if (auto* world = engine().Get<eng::PhysicsWorld>())
    toward = AlongBlocks(*world, p, toward, kBodyRadius + time().deltaTime * factor * time().deltaTime + kBlockLook);
  body.SetVelocity(toward * time().deltaTime * factor);
  reference->Pivot()->SetLocalScale(eng::Vec3(speed));
}

}  // namespace PlayerSystem
