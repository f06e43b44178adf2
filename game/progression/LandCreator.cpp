/*
 * Grows a grid of tiles from one sample and remembers the purchases. Start lays the free first
 * tile, relays the saved ones, then writes the price on the sides. A tap reaches OnClick, which
 * checks room and gold, lays the tile, saves the side it came from and takes the payment. allLands
 * is the state they share: its order gives the tiles their numbers in the save, and its size sets
 * the next price.
 */
#include "game/progression/LandCreator.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UiBinding.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/progression/Land.h"
#include "game/progression/LandParts.h"

namespace LandSystem {

using eng::Vec3;

void LandCreator::Fields(eng::FieldList<LandCreator>& f) { TIDY_FIELD(f, landSample); }

// The signs' prices read in the language just chosen.
void LandCreator::Methods(eng::MethodList<LandCreator>& m) { m("RefreshTexts", &LandCreator::ShowPrices); }

namespace {
game::CurrencyManager* Currency(const eng::Scene& scene) {
  using Quillfern::Managers::GameManager;
  if (GameManager* manager = GameManager::instance.get())
    if (game::CurrencyManager* currency = manager->CurrencyManager()) return currency;
  return scene.FindObjectOfType<game::CurrencyManager>();
}
}  // namespace

void LandCreator::Start() {
  CreateLand(nullptr);
  RelayBoughtTiles();
  ShowPrices();
}

void LandCreator::RelayBoughtTiles() {
  const Quillfern::Utilities::SaveSystem save(engine());
  const std::string grid = eng::ObjectPath(gameObject());
  for (int tile = 1;; ++tile) {
    // Tile numbers start at 1 because Start has already laid tile 0. The records must be replayed
    // in order, as each names a side of a tile laid earlier; the first that yields no side or no
    // tile ends the replay.
    LandParts* side = SideAt(save.LandTileFrom(engine().activeSceneName(), grid, tile));
    if (!side || !CreateLand(side)) return;
  }
}

void LandCreator::SaveBought(LandParts* part) {
  const auto tile = std::find(allLands.begin(), allLands.end(), eng::Ref<Land>(part->GetLand()));
  if (tile == allLands.end()) return;
  const auto& sides = (*tile)->AllParts();
  const auto side = std::find(sides.begin(), sides.end(), eng::Ref<LandParts>(part));
  if (side == sides.end()) return;
  // Side 3 of tile 2 becomes 2 * 100 + 3 = 203, and SideAt splits it again by division and
  // remainder. This holds while a tile has at most 100 sides. The new tile is already last in
  // allLands, so its own number is the size less one.
  const int from = static_cast<int>(tile - allLands.begin()) * kSidesPerTile + static_cast<int>(side - sides.begin());
  Quillfern::Utilities::SaveSystem(engine()).SaveLandTile(engine().activeSceneName(), eng::ObjectPath(gameObject()),
                                                          static_cast<int>(allLands.size()) - 1, from);
}

LandParts* LandCreator::SideAt(int from) const {
  if (from < 0) return nullptr;
  const size_t tile = static_cast<size_t>(from / kSidesPerTile), side = static_cast<size_t>(from % kSidesPerTile);
  if (tile >= allLands.size() || !allLands[tile] || side >= allLands[tile]->AllParts().size()) return nullptr;
  return allLands[tile]->AllParts()[side].get();
}

int LandCreator::NextPrice() const {
  using Quillfern::Managers::GameManager;
  const auto* settings = GameManager::instance ? GameManager::instance->GameSettings() : nullptr;
  return settings ? settings->LandPrice(static_cast<int>(allLands.size())) : 0;
}

void LandCreator::OnClick(LandParts* part) {
  if (!part || Occupied(part->RestPosition())) return;
  // Read before CreateLand, which lengthens allLands and with it changes the price.
  const int price = NextPrice();
  game::CurrencyManager* currency = Currency(gameObject().scene());
  const int golds = currency ? currency->Golds() : 0;
  if (golds < price) return part->Refuse(price - golds);
  if (!CreateLand(part)) return;
  SaveBought(part);
  // Gold is taken only once the tile is laid, so a failed lay costs nothing.
  if (price > 0 && currency) currency->UseGolds(static_cast<float>(price));
  ShowPrices();
}

void LandCreator::ShowPrices() {
  const int price = NextPrice();
  for (const eng::Ref<Land>& land : allLands)
    if (land)
      for (const eng::Ref<LandParts>& part : land->AllParts())
        if (part) part->ShowPrice(price);
}

// A place counts as taken when a tile rests within its tile's reach.
bool LandCreator::Occupied(Vec3 at) const {
  for (const eng::Ref<Land>& land : allLands)
    if (land && eng::Distance(land->RestPosition(), at) < land->CreateDist()) return true;
  return false;
}

Land* LandCreator::CreateLand(LandParts* part) {
  if (!landSample) {
    ErrorData("landSample", "is not set; no tile is laid");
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
  // The new tile is in the list by now, and the older tiles search again too, since their sides
  // may touch it.
  for (const eng::Ref<Land>& each : allLands)
    if (each) each->SetNeighbor(allLands);
  return land;
}

}  // namespace LandSystem
