#include "game/pieces/Spawner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/core/CurrencyManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/SpawnBrush.h"

namespace game {

using eng::Vec3;

void Spawner::Fields(eng::FieldList<Spawner>& f) {
  f("optional", &Spawner::optional)("level", &Spawner::level)("objectsY", &Spawner::objectsY)(
      "spaceFixed", &Spawner::spaceFixed)("spaceRandom", &Spawner::spaceRandom)("sizeRandomMin", &Spawner::sizeRandomMin)(
      "sizeRandom", &Spawner::sizeRandom)("rotationRandom", &Spawner::rotationRandom)("amount", &Spawner::amount)(
      "spawnCornerStart", &Spawner::spawnCornerStart)("spawnCornerEnd", &Spawner::spawnCornerEnd)(
      "brush", &Spawner::brush)("pieceSample", &Spawner::pieceSample)("infobar", &Spawner::infobar);
}

void Spawner::Start() {
  if (ReadyToLayOut()) StartRoutine(CreateCrowdRoutine());
}

void Spawner::OnDestroy() { pieces.clear(); }

bool Spawner::ReadyToLayOut() {
  if (spawnCornerStart && spawnCornerEnd && brush) return true;
  log().Error("Spawner " + name() + " needs both corners and a brush to lay out pieces");
  return false;
}

bool Spawner::PlayerIsInside(Vec3 point, float range) const {
  if (!spawnCornerStart || !spawnCornerEnd) return false;  // reported when laying out
  Vec3 start = spawnCornerStart->position();
  Vec3 end = spawnCornerEnd->position();
  return point.x > start.x - range && point.x < end.x + range && point.z > start.z - range &&
         point.z < end.z + range;
}

eng::Routine Spawner::CreateCrowdRoutine() {
  creating = true;
  pieces.clear();
  bool ended = false;
  eng::Transform& probe = brush->transform();
  probe.SetPosition(spawnCornerStart->position());
  int total = 0;
  while (!ended) {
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
    co_await eng::NextFrame();
  }
  creating = false;
  if (!optional) ReportTotal(total);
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
  pieces.push_back(piece);
  bool counts = sample->Mode() == GameplayMode::Dirt || sample->Mode() == GameplayMode::Vacume;
  return counts ? level + 1 : 0;
}

Piece* Spawner::PickSample() {
  if (pieceSample.empty()) return nullptr;
  return pieceSample[random().Range(0, static_cast<int>(pieceSample.size()))].get();
}

void Spawner::ReportTotal(int total) {
  if (auto* currency = gameObject().scene().FindObjectOfType<CurrencyManager>())
    currency->SetTotal(total);
  infobar = "Total: " + std::to_string(total) +
            " calculated total: " + std::to_string(static_cast<int>(pieces.size()) * (level + 1));
}

}  // namespace game
