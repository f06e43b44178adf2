/*
 * Readies a tile its creator has just copied: the side parts learn their tile and index, one look
 * variant is picked, and a routine raises the tile to its place. A tap on a side passes through
 * the tile to the creator, and the creator's list of tiles passes through it to the sides.
 */
#include "game/progression/Land.h"

#include "engine/core/Engine.h"
#include "game/progression/LandCreator.h"
#include "game/progression/LandParts.h"

namespace LandSystem {

using eng::Vec3;

void Land::Fields(eng::FieldList<Land>& f) {
  // At 0 or below no side ever finds its neighbour, and every tap lays tiles on tiles.
  TIDY_FIELD(f, createDist, eng::Range(0.01, 100));
  TIDY_FIELD(f, games);
  TIDY_FIELD(f, allparts);
}

void Land::Init(LandCreator* creator) {
  landCreator = creator;
  for (size_t i = 0; i < allparts.size(); ++i)
    if (allparts[i]) allparts[i]->Init(this, static_cast<int>(i));
  ShowOneVariant();
  // The place must be noted before the rise starts, since Rise moves the transform and
  // RestPosition answers from this value.
  restPosition = transform().position();
  risen = true;
  StartRoutine(Rise());
}

void Land::ShowOneVariant() {
  for (auto& variant : games)
    if (variant) variant->SetActive(false);
  if (games.empty()) {
    WarnData("games", "has no look variants; the tile shows none");
    return;
  }
  if (eng::GameObject* shown = games[random().Range(0, static_cast<int>(games.size()))].get()) shown->SetActive(true);
}

eng::Routine Land::Rise() {
  const Vec3 end = restPosition;
  const Vec3 start = end - eng::vec3::Up * kRiseDepth;
  for (float timer = 0; timer < 1; co_await eng::NextFrame()) {
    timer += time().deltaTime * kRiseSpeed;
    transform().SetPosition(eng::Lerp(start, end, timer));
  }
  // The last step can carry timer past 1, so the exact place is set once more.
  transform().SetPosition(end);
}

void Land::OnClick(LandParts* part) {
  log().Info("On click " + part->name());
  if (LandCreator* creator = landCreator.get()) creator->OnClick(part);
}

void Land::SetNeighbor(const std::vector<eng::Ref<Land>>& allLands) {
  for (auto& part : allparts)
    if (part) part->SetNeighbor(allLands);
}

}  // namespace LandSystem
