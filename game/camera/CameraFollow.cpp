#include "game/camera/CameraFollow.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/core/EventManager.h"
#include "game/core/SaveSystem.h"
#include "game/player/Player.h"
#include "game/progression/GateSystem.h"
#include "game/stations/Station.h"

namespace game {

using eng::Vec3;
using Quillfern::Managers::EventManager;

void CameraFollow::Fields(eng::FieldList<CameraFollow>& f) {
  TIDY_FIELD(f, speed);
  TIDY_FIELD(f, gateShowDist);
  TIDY_FIELD(f, gateShowSpeed);
  TIDY_FIELD(f, gateShowDelay);
  TIDY_FIELD(f, gateShowYPos);
  TIDY_FIELD(f, gateShowZPos);
  TIDY_FIELD(f, camTrans);
  TIDY_FIELD(f, camShaker);
  TIDY_FIELD(f, zoomInSpeed);
  TIDY_FIELD(f, zoomOutSpeed);
  TIDY_FIELD(f, camZoomInPos);
  TIDY_FIELD(f, camZoomOutPos);
}

void CameraFollow::Start() {
  player = FindPlayer();
  FindShore();
  Subscribe(EventManager::Success, &CameraFollow::Success);
  Subscribe(EventManager::ReachedToTargetLevel, &CameraFollow::ReachToTargetLevel);
  Subscribe(EventManager::OnStation, &CameraFollow::OnStation);
  Subscribe(EventManager::OnBoat, &CameraFollow::OnBoat);
  Subscribe(EventManager::ExplodeTarget, &CameraFollow::Explode);
  Subscribe(EventManager::ShakeCamera, &CameraFollow::Shake);
  if (player)
    transform().SetPosition(player->position() + kStartHeight * eng::vec3::Up - kStartDistance * player->forward());
}

// After routines, so the rig sees where the boat ride put the character this frame.
void CameraFollow::LateUpdate() {
  if (showingTargetGate)
    ShowGate();
  else
    Follow();
}

// Uses world axes, not the gate's facing: with the defaults, a gate at (10, 0, 20) is shown from
// (10, 2, 18).
Vec3 CameraFollow::GateShowPoint(Vec3 gate) const {
  return gate + gateShowYPos * eng::vec3::Up - gateShowZPos * eng::vec3::Forward;
}

// Ends the intro ramp and starts the slowdown in Follow. A later station or boat event can still
// zoom in again.
void CameraFollow::Success() {
  success = true;
  zoom = false;
}

// A gate announced again (a star gate counts on past its price) is not flown back to:
// the player would lose sight of the character for nothing.
void CameraFollow::ReachToTargetLevel(GateSystem* currentGate) {
  GateSystem* shown = GateToShow(currentGate);
  if (shown && std::any_of(shownGates.begin(), shownGates.end(), [&](const auto& g) { return g.get() == shown; }))
    return;
  activeGate = currentGate;
  gateTimer = 0;
  oneTimeGateExplode = false;
  if (!shown) return;
  if (shown == currentGate) shownGates.emplace_back(shown);
  gateTrans = &shown->transform();
  showingTargetGate = true;
}

void CameraFollow::OnStation(Vec3 position, bool enter, Station* station) {
  zoom = enter;
  if (enter)
    closeUpStation = station;
  else if (closeUpStation.get() == station)
    closeUpStation = nullptr;
}

void CameraFollow::OnBoat(PlayerSystem::BoatSystem* boat) { zoom = true; }

void CameraFollow::Explode(GateSystem* gate) { zoom = false; }

// With reduce motion the gate's explosion still plays and rumbles; only the view stays put.
void CameraFollow::Shake(CameraShakeMode mode) {
  if (camShaker && !ReduceMotion()) camShaker->SetTrigger(eng::EnumName(mode));
}

bool CameraFollow::ReduceMotion() const { return Quillfern::Utilities::SaveSystem(engine()).ReduceMotion(); }

eng::Transform* CameraFollow::FindPlayer() const {
  eng::Scene& scene = gameObject().scene();
  if (auto* character = scene.FindObjectOfType<PlayerSystem::Player>()) return &character->transform();
  eng::GameObject* tagged = scene.FindWithTag("Player");
  return tagged ? &tagged->transform() : nullptr;
}

// An announcement without a gate still shows one: the level's target gate, else (before
// any show) a star gate.
GateSystem* CameraFollow::GateToShow(GateSystem* currentGate) const {
  if (currentGate) return currentGate;
  const auto gates = gameObject().scene().FindObjectsOfType<GateSystem>();
  for (GateSystem* gate : gates)
    if (gate->TargetMode()) return gate;
  // Here gateTrans serves as the record that a gate was already shown, which is why it is kept
  // when a show ends.
  if (gateTrans) return nullptr;
  for (GateSystem* gate : gates)
    if (gate->StarMode()) return gate;
  return nullptr;
}

void CameraFollow::Follow() {
  const float dt = time().deltaTime;
  if (introTimer < 1 && !success) {
    introTimer += dt * kIntroRate;
    speedLerper = eng::Lerp(speedLerper, speed, introTimer);
  }
  if (success) speedLerper = eng::Lerp(speedLerper, 0.0f, dt * kStopRate);
  closeUp = eng::MoveTowards(closeUp, zoom && closeUpStation ? 1.0f : 0.0f, dt * kCloseUpRate);
  if (player)
    transform().SetPosition(eng::Lerp(transform().position(), FramedPoint(player->position()), dt * speedLerper));
  if (zoom)
    ZoomTowards(camZoomInPos, zoomInSpeed);
  else
    ZoomTowards(camZoomOutPos, zoomOutSpeed);
}

void CameraFollow::ShowGate() {
  // A gate removed mid-show leaves nothing to look at: follow again.
  if (!gateTrans) {
    showingTargetGate = false;
    return;
  }
  const float dt = time().deltaTime;
  const Vec3 point = GateShowPoint(gateTrans->position());
  if (eng::Distance(transform().position(), point) < gateShowDist && !oneTimeGateExplode) {
    oneTimeGateExplode = true;
    EventManager::OnExplodeGate(activeGate.get());
  } else {
    const float rate = ReduceMotion() ? gateShowSpeed * kCalmShowShare : gateShowSpeed;
    transform().SetPosition(eng::Lerp(transform().position(), point, dt * rate));
  }
  if (oneTimeGateExplode) gateTimer += dt;
  if (gateTimer > gateShowDelay) showingTargetGate = false;
}

Vec3 CameraFollow::FramedPoint(Vec3 playerAt) const {
  Vec3 point = playerAt;
  if (closeUpStation && closeUp > 0) point = eng::Lerp(playerAt, closeUpStation->transform().position(), closeUp);
  return HeldOffShore(point, playerAt);
}

// The ground's near edge: the islands run from a southern shore towards the port in +z.
void CameraFollow::FindShore() {
  hasShore = false;
  for (eng::GameObject* ground : gameObject().scene().FindGameObjectsWithTag("Ground"))
    for (eng::Collider* collider : ground->GetComponentsInChildren<eng::Collider>()) {
      if (collider->isTrigger || !collider->enabled()) continue;
      const eng::Bounds b = collider->bounds();
      if (!hasShore || b.min.z < nearShore) nearShore = b.min.z;
      if (!hasShore || b.max.y > groundHeight) groundHeight = b.max.y;
      hasShore = true;
    }
}

// Slides the framed point up the island until the screen's bottom row sees no farther
// than the beach, but never so far that the player drops below the lowest row.
Vec3 CameraFollow::HeldOffShore(Vec3 point, Vec3 playerAt) const {
  if (!hasShore || !camTrans) return point;
  const auto* camera = camTrans->gameObject().GetComponent<eng::Camera>();
  float bottom = 0, lowest = 0;
  if (!camera || !GroundAtRow(*camera, 1, bottom) || !GroundAtRow(*camera, kLowestRow, lowest)) return point;
  const float clearOfSea = nearShore - kShore - bottom;
  const float playerInSight = playerAt.z - lowest;
  point.z = std::max(point.z, std::min(clearOfSea, playerInSight));
  return point;
}

bool CameraFollow::GroundAtRow(const eng::Camera& camera, float row, float& z) const {
  const eng::Vec2 screen = camera.screenSize();
  const eng::Ray ray = camera.ScreenPointToRay({screen.x * 0.5f, screen.y * row});
  if (ray.direction.y > -1e-3f) return false;  // at or above the horizon
  const float t = (groundHeight - ray.origin.y) / ray.direction.y;
  z = ray.origin.z + t * ray.direction.z - transform().position().z;
  return true;
}

void CameraFollow::ZoomTowards(Vec3 target, float rate) {
  // Stops writing once the camera has arrived. The offset is local, so the zoom is independent of
  // where the rig and the shaker are.
  if (!camTrans || eng::Approximately(camTrans->localPosition(), target)) return;
  camTrans->SetLocalPosition(eng::Lerp(camTrans->localPosition(), target, time().deltaTime * rate));
}

}  // namespace game
