#include "game/pieces/Spawner.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "game/frame/CurrencyManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/SpawnBrush.h"

namespace game {

using eng::Vec3;

void Spawner::Fields(eng::FieldList<Spawner>& f) {
  TIDY_FIELD(f, optional);
  TIDY_FIELD(f, level);
  TIDY_FIELD(f, objectsY);
  // The sweep must move on, or the layout never ends.
  TIDY_FIELD(f, spaceFixed, eng::Range(0.01, 1000));
  TIDY_FIELD(f, spaceRandom, eng::Range(0, 1000));
  TIDY_FIELD(f, sizeRandomMin);
  TIDY_FIELD(f, sizeRandom);
  TIDY_FIELD(f, rotationRandom);
  TIDY_FIELD(f, amount, eng::Range(1, 100000));  // probe steps a frame
  TIDY_FIELD(f, spawnCornerStart);
  TIDY_FIELD(f, spawnCornerEnd);
  TIDY_FIELD(f, brush);
  TIDY_FIELD(f, pieceSample);
  TIDY_FIELD(f, infobar);
}

void Spawner::Start() {
  if (ReadyToLayOut()) StartRoutine(CreateCrowdRoutine());
}

void Spawner::OnDestroy() {
  pieces.clear();
  grid.Clear();
}

bool Spawner::ReadyToLayOut() {
  if (!spawnCornerStart || !spawnCornerEnd || !brush) {
    ErrorData(!spawnCornerStart ? "spawnCornerStart"
              : !spawnCornerEnd ? "spawnCornerEnd"
                                : "brush",
              "is not set; a spawner needs both corners and a brush to lay out pieces");
    return false;
  }
  // Steps of at least spaceFixed across and down the rectangle: a rectangle far larger
  // than its spacing would keep the sweep going for hours.
  constexpr double kMaxSteps = 1e6;
  const Vec3 extent = spawnCornerEnd->position() - spawnCornerStart->position();
  const double steps = (std::max(0.0f, extent.x) / spaceFixed + 1) * (std::max(0.0f, extent.z) / spaceFixed + 1);
  if (!(steps <= kMaxSteps)) {
    ErrorData("spaceFixed", "its rectangle takes more than a million steps of it; no pieces laid out");
    return false;
  }
  return true;
}

bool Spawner::PlayerIsInside(Vec3 point, float range) const {
  if (!spawnCornerStart || !spawnCornerEnd) return false;  // reported when laying out
  Vec3 start = spawnCornerStart->position();
  Vec3 end = spawnCornerEnd->position();
  return point.x > start.x - range && point.x < end.x + range && point.z > start.z - range && point.z < end.z + range;
}

// ---- the list and its grid ----------------------------------------------------------

void Spawner::ShapeGrid() {
  gridShaped = true;
  if (!spawnCornerStart || !spawnCornerEnd) {
    grid.Reset({0, 0}, {0, 0});
    return;
  }
  const Vec3 start = spawnCornerStart->position();
  const Vec3 end = spawnCornerEnd->position();
  grid.Reset({start.x, start.z}, {end.x, end.z});
}

// The grid holds what the list holds. Collectors that add to or take from the list
// directly leave it behind; then it is filed anew from the list.
void Spawner::KeepGridInStep() {
  if (!gridShaped) ShapeGrid();
  if (grid.Count() == pieces.size() && (pieces.empty() || grid.Contains(*pieces.back()))) return;
  grid.Clear();
  for (size_t i = 0; i < pieces.size(); ++i) grid.Add(*pieces[i], static_cast<uint32_t>(i));
}

void Spawner::Near(Vec3 center, float radius, std::vector<Piece*>& out) {
  KeepGridInStep();
  grid.Near(center, radius, out);
}

// A piece found within the circle searched, and no farther than its radius, is the
// nearest: the grid returns every piece on the ground within the circle, and any piece
// outside it lies farther than the radius. Else the circle doubles; past the farthest
// any level reaches the whole list is looked at.
Piece* Spawner::Nearest(Vec3 point, float& distance) {
  constexpr float kFirstRadius = 1, kWholeList = 512;
  KeepGridInStep();
  if (pieces.empty()) return nullptr;
  for (float radius = kFirstRadius;; radius *= 2) {
    const bool whole = radius > kWholeList;
    nearby.clear();
    if (whole)
      nearby = pieces;
    else
      grid.Near(point, radius, nearby);
    Piece* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Piece* piece : nearby) {
      // A swept stain fades where it lay, still listed: it is no goal any more.
      if (!piece || !piece->CanCollect()) continue;
      const float d = eng::Distance(point, piece->transform().position());
      if (d < bestDistance) bestDistance = d, best = piece;
    }
    if (best && (whole || bestDistance <= radius)) {
      distance = bestDistance;
      return best;
    }
    if (whole) return nullptr;
  }
}

void Spawner::Add(Piece& piece) {
  KeepGridInStep();
  const uint32_t order = pieces.empty() ? 0 : pieces.back()->GridSlot().order + 1;
  pieces.push_back(&piece);
  grid.Add(piece, order);
}

bool Spawner::Holds(Piece& piece) {
  KeepGridInStep();
  return grid.Contains(piece);
}

Piece* Spawner::Take(Piece& piece) {
  if (!Holds(piece)) return nullptr;
  // The list is in the grid's order, so its place is found by halving.
  const uint32_t order = piece.GridSlot().order;
  auto at = std::lower_bound(pieces.begin(), pieces.end(), order,
                             [](Piece* p, uint32_t o) { return p->GridSlot().order < o; });
  if (at == pieces.end() || *at != &piece) at = std::find(pieces.begin(), pieces.end(), &piece);
  grid.Remove(piece);
  if (at == pieces.end()) return nullptr;
  const size_t index = static_cast<size_t>(at - pieces.begin());
  pieces.erase(at);
  return index < pieces.size() ? pieces[index] : nullptr;
}

// ---- laying out ----------------------------------------------------------------------

eng::Routine Spawner::CreateCrowdRoutine() {
  creating = true;
  pieces.clear();
  ShapeGrid();
  bool ended = false;
  eng::Transform& probe = brush->transform();
  probe.SetPosition(spawnCornerStart->position());
  int total = 0;
  for (;;) {
    for (int i = 0; i < amount; ++i) {
      if (brush->CanSpawn()) total += PlaceAtProbe(i);
      float step = spaceFixed + random().Range(0.0f, spaceRandom);
      Vec3 p = probe.position() + Vec3(step, 0, 0);
      if (p.x >= spawnCornerEnd->position().x) p = Vec3(spawnCornerStart->position().x, 0, p.z + step);
      probe.SetPosition(p);
      if (p.z >= spawnCornerEnd->position().z) {
        ended = true;
        break;
      }
    }
    if (ended) break;
    co_await eng::NextFrame();
  }
  // The need is told the moment the last row is laid, so a field laid out in one step
  // counts from the level's first frame.
  if (!optional) ReportTotal(total);
  co_await eng::NextFrame();
  creating = false;
}

int Spawner::PlaceAtProbe(int step) {
  Piece* sample = PickSample();
  if (!sample) return 0;
  eng::Random& r = random();
  Vec3 size{r.Range(sizeRandomMin, sizeRandom), r.Range(sizeRandomMin, sizeRandom), r.Range(sizeRandomMin, sizeRandom)};
  Vec3 probe = brush->transform().position();
  Vec3 at{probe.x, objectsY, probe.z + r.Range(-spaceRandom, spaceRandom)};
  eng::GameObject* copy = gameObject().scene().Instantiate(sample->gameObject(), at, eng::Identity(), &transform());
  bool seedling = sample->Mode() == GameplayMode::Plant && sample->PlantGrowMode();
  copy->transform().SetLocalScale(seedling ? eng::vec3::Zero : sample->transform().localScale() * size);
  copy->transform().Rotate({0, r.Range(rotationRandom.x, rotationRandom.y), 0});
  copy->SetName(name() + "_Piece_" + std::to_string(step));
  Piece* piece = copy->GetComponent<Piece>();
  piece->Init(this, level);
  Add(*piece);
  bool counts = sample->Mode() == GameplayMode::Dirt || sample->Mode() == GameplayMode::Vacume;
  return counts ? level + 1 : 0;
}

Piece* Spawner::PickSample() {
  if (pieceSample.empty()) return nullptr;
  return pieceSample[random().Range(0, static_cast<int>(pieceSample.size()))].get();
}

void Spawner::ReportTotal(int total) {
  if (auto* currency = gameObject().scene().FindObjectOfType<CurrencyManager>()) currency->SetTotal(total);
  infobar = "Total: " + std::to_string(total) +
            " calculated total: " + std::to_string(static_cast<int>(pieces.size()) * (level + 1));
}

}  // namespace game
