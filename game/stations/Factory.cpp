/*
 * Counts swallowed pieces and, given a template, turns each full count into a product that flies
 * to a display slot. Collect drives it: it raises the count, calls CreateProduct when needToCreate
 * is reached, then refreshes the label. CreateProduct takes the slots in turn through currentPoint
 * and lifts them after the last one is used.
 */
#include "game/stations/Factory.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/TextLabel.h"
#include "game/core/Phrase.h"

namespace game {

using eng::Vec3;

void Factory::Fields(eng::FieldList<Factory>& f) {
  TIDY_FIELD(f, info);
  TIDY_FIELD(f, needToCreate);
  TIDY_FIELD(f, collected);
  TIDY_FIELD(f, points);
  TIDY_FIELD(f, head);
  TIDY_FIELD(f, product);
  TIDY_FIELD(f, currentPoint);
}

// Level data that would make no product, or one for every piece, is mended here with
// a warning rather than left to misbehave later.
void Factory::Start() {
  if (needToCreate < 1) {
    WarnData("needToCreate", "is " + std::to_string(needToCreate) + "; one product takes 1 piece");
    needToCreate = 1;
  }
  if (!product) WarnData("product", "no product template; it only counts");
  if (points.empty()) WarnData("points", "no slots; products stay where they are made");
  ShowInfo();
}

void Factory::Collect() {
  collected += 1;
  // With needToCreate 10, the tenth piece makes the product and the label returns to 0; the count
  // restarts even without a template.
  if (collected >= needToCreate) {
    CreateProduct();
    collected = 0;
  }
  ShowInfo();
}

void Factory::ShowInfo() {
  if (info) info->SetText(Phrase(engine(), "number.of", {{"done", collected}, {"total", needToCreate}}));
}

void Factory::CreateProduct() {
  if (!product) return;
  const Vec3 at = head ? head->position() : transform().position();
  eng::GameObject* copy = gameObject().scene().Instantiate(*product, at, eng::Identity(), &transform());
  copy->SetActive(true);
  made += 1;
  if (points.empty()) return;
  // A slot number outside the list, as level data may hold, starts over at the first slot.
  if (currentPoint < 0 || currentPoint >= static_cast<int>(points.size())) currentPoint = 0;
  const eng::Transform* slot = points[static_cast<size_t>(currentPoint)].get();
  StartRoutine(Fly(copy, slot ? slot->position() : at));
  currentPoint += 1;
  if (currentPoint == static_cast<int>(points.size())) {
    currentPoint = 0;
    // The last flight already has its own copy of the end point, so lifting the slots does not
    // divert it. With three slots, the fourth product lands 1.1 above the first.
    for (auto& point : points)
      if (point) point->SetPosition(point->position() + eng::vec3::Up * kLayerHeight);
  }
}

// Half a second to its slot, where it stays.
eng::Routine Factory::Fly(eng::Ref<eng::GameObject> copy, Vec3 end) {
  const Vec3 start = copy->transform().position();
  for (float t = 0; t < 1; co_await eng::NextFrame()) {
    if (!copy) co_return;
    t += time().deltaTime * 2;
    copy->transform().SetPosition(eng::Lerp(start, end, t));
  }
}

}  // namespace game
