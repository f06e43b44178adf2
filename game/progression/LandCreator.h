// The land grid's creator: lays the first tile at the world origin when it starts, and a
// new tile wherever a free side part of a tile is tapped and paid for. Every tile then
// looks for the tiles touching its sides, so sides that touch another tile turn busy.
// Each tile after the first costs gold (the settings' land price over the tiles laid),
// shown on every free side's button, so growing the land is a choice.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace LandSystem {

class Land;
class LandParts;

class LandCreator : public eng::Component {
 public:
  eng::Ref<Land> landSample;  // the tile to copy

  static void Fields(eng::FieldList<LandCreator>& f);

  static void Methods(eng::MethodList<LandCreator>& m);

  void Start() override;

  const std::vector<eng::Ref<Land>>& AllLands() const { return allLands; }
  // Pays for and lays a tile at the part's place; short of gold, the side refuses.
  void OnClick(LandParts* part);
  // Gold for the next tile.
  int NextPrice() const;

 private:
  void ShowPrices();
  Land* CreateLand(LandParts* part);
  bool Occupied(eng::Vec3 at) const;
  // Tiles bought on this island before a restart are laid again, each from its side.
  void RelayBoughtTiles();
  void SaveBought(LandParts* part);
  // A side as one number (tile, then side) and back.
  static constexpr int kSidesPerTile = 100;
  LandParts* SideAt(int from) const;

  std::vector<eng::Ref<Land>> allLands;
};

}  // namespace LandSystem
