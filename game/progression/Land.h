// One tile of the land grid. It shows one of its look variants, picked at random, rises
// out of the ground in a third of a second, and carries side parts along its edges where
// neighbouring tiles go.
//
// Neighbours are found by where tiles come to rest, not where they are mid-rise: a tile
// laid this frame is still two units down, yet its sides touch their neighbours at once.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace LandSystem {

class LandCreator;
class LandParts;

class Land : public eng::Component {
 public:
  static constexpr float kRiseDepth = 2;  // units below its place a tile starts
  static constexpr float kRiseSpeed = 3;  // a third of a second

  float createDist = 0.5f;                       // a side this near another tile's place touches it
  std::vector<eng::Ref<eng::GameObject>> games;  // look variants; one is shown
  std::vector<eng::Ref<LandParts>> allparts;     // side parts

  static void Fields(eng::FieldList<Land>& f);

  float CreateDist() const { return createDist; }
  const std::vector<eng::Ref<LandParts>>& AllParts() const { return allparts; }
  LandCreator* Creator() const { return landCreator.get(); }
  // Where the tile stands once risen.
  eng::Vec3 RestPosition() const { return risen ? restPosition : transform().position(); }

  void Init(LandCreator* creator);
  void OnClick(LandParts* part);
  void SetNeighbor(const std::vector<eng::Ref<Land>>& allLands);

 private:
  void ShowOneVariant();
  eng::Routine Rise();

  eng::Ref<LandCreator> landCreator;
  eng::Vec3 restPosition{0};
  bool risen = false;  // restPosition holds the end of the rise
};

}  // namespace LandSystem
