/*
 * Sweeps up pieces near a blade once the sweeper has been picked up. Start lines up brush points
 * between the blade's two ends and listens for the tool; until that sets withTool, Update does
 * nothing. Each frame a sphere is put round the blade, the spawners give the pieces near it, and a
 * piece close enough to a brush point is faded or hidden, then passed to the spawner and the
 * player. Each sweep also restarts the timer that keeps the effects playing.
 */
#include "game/player/DirtCleaner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/EventManager.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/player/Player.h"

namespace game {

using eng::Vec3;
using Quillfern::Managers::EventManager;

void DirtCleaner::Fields(eng::FieldList<DirtCleaner>& f) {
  TIDY_FIELD(f, brushStart);
  TIDY_FIELD(f, brushEnd);
  TIDY_FIELD(f, brushRoot);
  TIDY_FIELD(f, brushAccuracy, eng::Range(kMinBrushPoints, 1000));  // objects made at start
  TIDY_FIELD(f, clearRange, eng::Range(0.01, 50));                  // none or below 0 sweeps nothing
  TIDY_FIELD(f, sweepingEffect);
  TIDY_FIELD(f, sweeperRoot);
}

void DirtCleaner::Methods(eng::MethodList<DirtCleaner>& m) { m("RePosBrushPoints", &DirtCleaner::RePosBrushPoints); }

void DirtCleaner::Start() {
  ApplyToolRange();
  eng::Scene& scene = gameObject().scene();
  player = GetComponent<PlayerSystem::Player>();
  if (!player) player = scene.FindObjectOfType<PlayerSystem::Player>();
  spawners.clear();
  for (Spawner* s : scene.FindObjectsOfType<Spawner>()) spawners.emplace_back(s);
  if (auto* manager = Quillfern::Managers::GameManager::instance.get()) currencyManager = manager->CurrencyManager();
  MakeBrush();
  PlayEffects(false);
  Subscribe(EventManager::PickTool, &DirtCleaner::PickTool);
}

void DirtCleaner::OnDisable() {
  cleanRoutine = {};  // the engine ends every routine here
  // A routine ended early does not reach its own reset, so the flag is cleared here; else it would
  // stay set after the component is enabled again.
  cleaning = false;
}

// ---- the blade ----------------------------------------------------------------------------

void DirtCleaner::ApplyToolRange() {
  if (!sweeperRoot) return;
  const int level = Quillfern::Utilities::SaveSystem(engine()).GetToolRange();
  // Only x is stretched: level 0 keeps the width at 1, and each level adds kRangeStretch to it.
  sweeperRoot->SetLocalScale({1 + kRangeStretch * static_cast<float>(level), 1, 1});
}

// Bad blade data sweeps nothing rather than sweeping from the character's feet.
bool DirtCleaner::BladeReady() {
  const char* missing = !brushStart ? "brushStart" : !brushEnd ? "brushEnd" : !brushRoot ? "brushRoot" : nullptr;
  if (missing) {
    ErrorData(missing, "is not set; the sweeper sweeps nothing");
    return false;
  }
  return true;
}

void DirtCleaner::MakeBrush() {
  ApplyToolRange();
  // Without a full blade no points are made, and Update stops at the empty list.
  if (!BladeReady()) return;
  for (int i = 0; i < brushAccuracy; ++i) {
    eng::GameObject* point = gameObject().scene().CreateObject("BrushPoint" + std::to_string(i), brushRoot.get());
    point->transform().SetPosition(PointAt(i));
    brushPoints.emplace_back(&point->transform());
  }
  RePosBrushPoints();
}

Vec3 DirtCleaner::PointAt(int i) const {
  // Divides by the number of points, not of gaps: with 10 points the shares run from 0 to 0.9, so
  // the last lies one step before brushEnd. Callers check both ends first, as they are read here
  // unguarded.
  const float t = std::clamp(static_cast<float>(i) / static_cast<float>(brushAccuracy), 0.0f, 1.0f);
  return eng::Lerp(brushStart->position(), brushEnd->position(), t);
}

void DirtCleaner::RePosBrushPoints() {
  // The stretch comes first because it can move the blade's ends, from which the points are then
  // placed.
  ApplyToolRange();
  if (!brushStart || !brushEnd || brushAccuracy <= 0) return;
  for (size_t i = 0; i < brushPoints.size(); ++i)
    if (brushPoints[i]) brushPoints[i]->SetPosition(PointAt(static_cast<int>(i)));
}

void DirtCleaner::PlayEffects(bool play) {
  for (auto& effect : sweepingEffect)
    if (effect) play ? effect->Play() : effect->Stop();
}

// ---- picking up and sweeping ----------------------------------------------------------------

void DirtCleaner::PickTool(ToolKind toolKind, eng::GameObject* obj, bool picked) {
  if (toolKind == ToolKind::Sweeper) StartRoutine(Arm());
}

eng::Routine DirtCleaner::Arm() {
  PlayEffects(true);
  co_await eng::EndOfFrame();
  withTool = true;
  PlayEffects(false);
}

void DirtCleaner::Update() {
  if (!withTool || !player || brushPoints.empty()) return;
  // The points follow the blade, so the blade's extent is taken afresh each frame.
  const Vec3 first = brushPoints.front() ? brushPoints.front()->position() : Vec3(0);
  const Vec3 last = brushPoints.back() ? brushPoints.back()->position() : first;
  // The sphere reaches clearRange past the outer points, so it holds whatever a point between them
  // can touch. With points at x = 0 and x = 2 and a clearRange of 0.5, the centre is 1 and the
  // reach 1.5.
  const Blade blade{(first + last) * 0.5f, eng::Distance(first, last) * 0.5f + clearRange};
  for (const eng::Ref<Spawner>& spawner : spawners)
    if (spawner && !spawner->Creating()) SweepSpawner(*spawner, blade);
}

bool DirtCleaner::Blade::Near(Vec3 at) const {
  const Vec3 d = at - centre;
  return glm::dot(d, d) < reach * reach;
}

// Only the pieces the spawner files within the blade's reach are looked at, in list order.
void DirtCleaner::SweepSpawner(Spawner& spawner, const Blade& blade) {
  // Near appends, so the last spawner's pieces must go first. Walking this separate list also lets
  // a sweep take pieces out of the spawner's own list without upsetting the loop.
  nearby.clear();
  spawner.Near(blade.centre, blade.reach, nearby);
  for (Piece* piece : nearby) {
    if (!piece->gameObject().activeSelf()) continue;
    const Vec3 at = piece->transform().position();
    // The spawner's answer ignores height and may hold extra pieces; this cheap test in space
    // drops them before the distance to each point is taken.
    if (!blade.Near(at)) continue;
    for (const eng::Ref<eng::Transform>& point : brushPoints) {
      // Asked again for every point, since a sweep in this loop can use up the piece or fill the
      // container.
      if (!point || !piece->CanCollect() || !player->CountainerIsNotFull()) continue;
      if (eng::Distance(at, point->position()) < clearRange) Sweep(spawner, *piece);
    }
  }
}

void DirtCleaner::Sweep(Spawner& spawner, Piece& piece) {
  // The earlier timer must stop first, or it would switch the effects off in the middle of this
  // sweep. Pieces swept in quick succession thus keep them on until kCleaningTime after the last
  // one.
  StopRoutine(cleanRoutine);
  cleanRoutine = StartRoutine(CleanRoutine());
  if (piece.FadeMode()) {
    piece.Fade();
  } else {
    // Marked as taken too, so a later brush point cannot hand the same piece over again.
    piece.Collected();
    piece.gameObject().SetActive(false);
  }
  spawner.OnCollect(&piece);
  player->OnCollectFromMachine(&piece);
}

eng::Routine DirtCleaner::CleanRoutine() {
  PlayEffects(true);
  cleaning = true;
  co_await eng::WaitSeconds(kCleaningTime);
  cleaning = false;
  PlayEffects(false);
}

}  // namespace game
