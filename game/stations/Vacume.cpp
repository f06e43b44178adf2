#include "game/stations/Vacume.h"

#include <utility>

#include "engine/core/Engine.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/pieces/Utilities.h"
#include "game/stations/Factory.h"

namespace game {

using eng::Vec3;

namespace {
constexpr float kStageSpeed = 5;  // each stage takes a fifth of a second
}

void Vacume::Fields(eng::FieldList<Vacume>& f) {
  TIDY_FIELD(f, range);
  TIDY_FIELD(f, headOfVacume);
  TIDY_FIELD(f, factory);
  TIDY_FIELD(f, collectMidY);
  TIDY_FIELD(f, spawner);
}

// The level's own choice of spawner stands; without one, the scene's first.
void Vacume::Start() {
  if (!spawner) spawner = gameObject().scene().FindObjectOfType<Spawner>();
  if (!spawner) WarnData("spawner", "no spawner in the scene; it sucks nothing in");
  if (!headOfVacume) WarnData("headOfVacume", "no nozzle; it sucks at the machine");
}

Vec3 Vacume::Nozzle() const { return headOfVacume ? headOfVacume->position() : transform().position(); }

// Only the pieces the spawner files near the nozzle are looked at. A piece taken out of
// the list leaves its place to the next one, which is looked at in the next frame.
void Vacume::Update() {
  if (!spawner || spawner->Creating()) return;
  const Vec3 nozzle = Nozzle();
  const float range2 = range * range;
  nearby.clear();
  spawner->Near(nozzle, range, nearby);
  Piece* slid = nullptr;  // moved into the place of the one taken just before
  for (Piece* piece : nearby) {
    if (piece == std::exchange(slid, nullptr)) continue;
    const Vec3 d = piece->transform().position() - nozzle;
    if (glm::dot(d, d) >= range2) continue;
    StartRoutine(Suck(piece));
    slid = spawner->Take(*piece);
  }
}

// Out towards a point halfway to the nozzle and up to the middle height, then into
// the nozzle, shrinking to half its size and spinning all the way.
eng::Routine Vacume::Suck(eng::Ref<Piece> piece) {
  piece->DisableRigidbody();
  eng::Transform* tr = &piece->transform();
  Vec3 start = tr->position();
  const Vec3 startScale = tr->localScale();
  const Vec3 endScale = startScale * 0.5f;
  const Vec3 spin = Utilities::RandomSpin(random());
  for (float t = 0; t < 1; co_await eng::NextFrame()) {
    if (!piece) co_return;
    t += time().deltaTime * kStageSpeed;
    const Vec3 mid = (Nozzle() + start) * 0.5f;
    const float k = eng::Clamp01(t);
    tr->SetPosition({eng::Lerp(start.x, mid.x, k), eng::Lerp(start.y, collectMidY, k), eng::Lerp(start.z, mid.z, k)});
    tr->Rotate(spin * time().deltaTime);
  }
  start = tr->position();
  for (float t = 0; t < 1; co_await eng::NextFrame()) {
    if (!piece) co_return;
    t += time().deltaTime * kStageSpeed;
    tr->SetPosition(eng::Lerp(start, Nozzle(), t));
    tr->SetLocalScale(eng::Lerp(startScale, endScale, t));
    tr->Rotate(spin * time().deltaTime);
  }
  if (!piece) co_return;
  swallowed += 1;
  if (factory) factory->Collect();
  gameObject().scene().Destroy(&piece->gameObject());
}

}  // namespace game
