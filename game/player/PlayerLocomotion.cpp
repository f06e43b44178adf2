#include "game/player/PlayerLocomotion.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shape.h"
#include "game/core/EventManager.h"
#include "game/frame/GameManager.h"
#include "game/player/BoatSystem.h"
#include "game/player/Player.h"
#include "game/player/PlayerMachineManager.h"
#include "game/player/REF.h"

namespace PlayerSystem {

using Quillfern::Managers::EventManager;

namespace {
// One step along the jump onto the boat: the ground track from `from` to `to`, raised
// by the arc's height, turning towards no rotation.
void AlongArc(eng::Transform& item, eng::Vec3 from, eng::Vec3 to, float t, float height) {
  item.SetPosition(eng::Lerp(from, to, t) + height * eng::vec3::Up);
  item.SetRotation(eng::Slerp(item.rotation(), eng::Identity(), t));
}

eng::Transform* TransformOf(eng::GameObject* object) { return object ? &object->transform() : nullptr; }

// The ground direction out of a fixed collider towards the point, or zero for the
// ground, a step, or anything that gives way.
eng::Vec3 OutOf(const eng::Collider& collider, eng::Vec3 point) {
  const eng::Rigidbody* body = collider.attachedRigidbody();
  if (body && !body->isKinematic()) return eng::Vec3(0);  // pushable
  const eng::Shape shape = collider.worldShape();
  eng::Vec3 out;
  if (shape.kind == eng::ShapeKind::Box) {
    out = eng::PointToBox(shape, point).normal;
  } else {
    out = point - eng::ClosestOnSegment(shape.segmentA(), shape.segmentB(), point);
    if (glm::length(out) > 1e-4f) out = glm::normalize(out);
  }
  const eng::Vec3 ground{out.x, 0, out.z};
  if (glm::length(ground) < 0.7f) return eng::Vec3(0);
  return glm::normalize(ground);
}

// Heading into a fixed collider (a station's block, a rail's post, a wall), the contact
// alone leaves almost no speed along it and the character sticks. Turn the run along
// the face instead: towards the block's nearer end when it comes head-on, and away
// from a second collider when the slide along the first would run into it (the notch
// between the pier's rail and the shore). A way chosen round a corner is kept while the
// run still heads into that face, so the character comes round the post instead of
// turning back into the notch.
eng::Vec3 AlongBlocks(eng::PhysicsWorld& world, eng::Vec3 at, eng::Vec3 toward, float reach,
                      PlayerLocomotion::Slide& slide) {
  constexpr float kKneeHeight = 0.5f;  // under the lowest station block, over the ground
  constexpr float kHeadOn = 0.5f;      // cosine: within 60 degrees of the face's normal
  constexpr float kSlideHold = 0.35f;  // how far from the face a way round a corner holds
  if (toward.x == 0 && toward.z == 0) return toward;
  const eng::Vec3 knee = at + kKneeHeight * eng::vec3::Up;
  // The fixed faces a step of the run would meet in this direction.
  struct Face {
    eng::Collider* collider;
    eng::Vec3 normal;
  };
  auto facesAhead = [&](eng::Vec3 direction, Face(&out)[8]) {
    eng::Collider* near[8];
    const int count = world.OverlapSphere(knee + direction * (reach - PlayerLocomotion::kBodyRadius),
                                          PlayerLocomotion::kBodyRadius, near, false);
    int n = 0;
    for (int i = 0; i < count; ++i) {
      const eng::Vec3 normal = OutOf(*near[i], knee);
      if (normal != eng::Vec3(0) && glm::dot(direction, normal) < 0) out[n++] = {near[i], normal};
    }
    return n;
  };
  // A way chosen round a corner holds while the face is close and the run still leans into it.
  if (slide.along) {
    eng::Collider* close[8];
    const int n = world.OverlapSphere(knee, PlayerLocomotion::kBodyRadius + kSlideHold, close, false);
    for (int i = 0; i < n; ++i)
      if (close[i] == slide.along && glm::dot(toward, OutOf(*close[i], knee)) < 0) return slide.way;
    slide = {};
  }
  Face faces[8];
  const int hit = facesAhead(toward, faces);
  if (hit == 0) return toward;
  const Face* first = &faces[0];  // the most head-on
  for (int i = 1; i < hit; ++i)
    if (glm::dot(toward, faces[i].normal) < glm::dot(toward, first->normal)) first = &faces[i];
  const eng::Vec3 normal = first->normal;
  const eng::Vec3 side{-normal.z, 0, normal.x};
  eng::Vec3 along = toward - glm::dot(toward, normal) * normal;
  const bool headOn = -glm::dot(toward, normal) >= kHeadOn;
  if (glm::length(along) < 1e-3f)
    along = glm::dot(side, knee - first->collider->worldShape().center) >= 0 ? side : -side;
  along = glm::normalize(along);
  // A corner: the slide would run into another face; the other way along this one, if open.
  auto blockedBesides = [&](eng::Vec3 direction) {
    Face ahead[8];
    const int n = facesAhead(direction, ahead);
    for (int i = 0; i < n; ++i)
      if (ahead[i].collider != first->collider) return true;
    return false;
  };
  if (blockedBesides(along)) {
    const eng::Vec3 back = glm::dot(side, along) >= 0 ? -side : side;
    if (blockedBesides(back)) return toward;  // a dead end
    slide = {first->collider, back};
    return back;
  }
  return headOn ? along : toward;
}
}  // namespace

void PlayerLocomotion::Fields(eng::FieldList<PlayerLocomotion>& f) {
  TIDY_FIELD(f, jumpCurve);
  TIDY_FIELD(f, jumpToBoatDelay);
  TIDY_FIELD(f, landToBoatDelay);
  TIDY_FIELD(f, jumpSpeed);
  TIDY_FIELD(f, boatTimeSpeed);
  TIDY_FIELD(f, boatMoveSpeed);
  TIDY_FIELD(f, boatDistance);
  TIDY_FIELD(f, countainerLocalScaleFixer);
}

void PlayerLocomotion::Awake() {
  player = GetComponent<Player>();
  if (player) reference = &player->reference;
  gameManager = gameObject().scene().FindObjectOfType<Quillfern::Managers::GameManager>();
}

void PlayerLocomotion::Start() {
  player = GetComponent<Player>();
  Subscribe(EventManager::OnBoat, &PlayerLocomotion::OnBoat);
}

void PlayerLocomotion::FixedUpdate() {
  if (onBoat) return;
  if (gameManager) Move();
}

// One ride per level, whatever else raises the boat event.
void PlayerLocomotion::OnBoat(PlayerSystem::BoatSystem* boat) {
  if (onBoat) return;
  onBoat = true;
  if (boat && boat->BoatPoint()) StartRoutine(BoatRoutine(boat));
}

eng::Routine PlayerLocomotion::BoatRoutine(eng::Ref<PlayerSystem::BoatSystem> boat) {
  using eng::Vec3;
  eng::Rigidbody* body = reference && reference->Rb() ? reference->Rb() : GetComponent<eng::Rigidbody>();
  if (body) {
    body->SetVelocity(Vec3(0));
    body->SetKinematic(true);
  }
  const Vec3 jumpStart = transform().position();
  const Vec3 jumpEnd = boat->BoatPoint()->position();
  co_await eng::WaitSeconds(jumpToBoatDelay);
  if (!boat || !boat->BoatPoint()) co_return;

  // The tool and the container come along.
  auto* machines = GetComponent<PlayerMachineManager>();
  eng::Ref<eng::Transform> tool = machines ? TransformOf(machines->Tool()) : nullptr;
  eng::Ref<eng::Transform> countainer = machines ? TransformOf(machines->Countainer()) : nullptr;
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
  transform().SetLocalPosition(Vec3(0));
  fixCountainerPoint();
  co_await eng::WaitSeconds(landToBoatDelay);
  if (!boat) co_return;

  // Set off. The step per frame grows with the progress, so the boat speeds up and
  // arrives long before the progress is full.
  eng::Ref<eng::Transform> hull = boat->BoatAnim() ? &boat->BoatAnim()->transform() : &boat->transform();
  const Vec3 target = hull->position() + boatDistance * eng::vec3::Forward;
  boat->PlayWaves();
  for (float t = 0; t < 1;) {
    t += time().deltaTime * boatTimeSpeed;
    if (t > kSuccessProgress && !success) {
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
    toward =
        AlongBlocks(*world, p, toward, kBodyRadius + time().deltaTime * factor * time().deltaTime + kBlockLook, slide);
  body.SetVelocity(toward * time().deltaTime * factor);
  reference->Pivot()->SetLocalScale(eng::Vec3(speed));
}

}  // namespace PlayerSystem
