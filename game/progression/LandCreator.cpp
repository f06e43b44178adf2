#include "game/progression/LandCreator.h"

#include "engine/core/Engine.h"
#include "game/progression/Land.h"
#include "game/progression/LandParts.h"

namespace LandSystem {

using eng::Vec3;

void LandCreator::Fields(eng::FieldList<LandCreator>& f) { f("landSample", &LandCreator::landSample); }

void LandCreator::Start() { CreateLand(nullptr); }

void LandCreator::OnClick(LandParts* part) { CreateLand(part); }

// A place counts as taken when a tile rests within its tile's reach.
bool LandCreator::Occupied(Vec3 at) const {
  for (const eng::Ref<Land>& land : allLands)
    if (land && eng::Distance(land->RestPosition(), at) < land->CreateDist()) return true;
  return false;
}

Land* LandCreator::CreateLand(LandParts* part) {
  if (!landSample) {
    log().Error("LandCreator " + name() + ": landSample is not set; no tile is laid");
    return nullptr;
  }
  const Vec3 at = part ? part->RestPosition() : Vec3(0);
  // However the taps come, two tiles never share a place.
  if (Occupied(at)) return nullptr;
  eng::GameObject* copy = gameObject().scene().Instantiate(landSample->gameObject(), at, eng::Identity());
  copy->SetActive(true);
  Land* land = copy->GetComponent<Land>();
  land->Init(this);
  allLands.emplace_back(land);
  for (const eng::Ref<Land>& each : allLands)
    if (each) each->SetNeighbor(allLands);
  return land;
}

}  // namespace LandSystem
