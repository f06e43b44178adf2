// Strews trash tokens on a regular grid inside a disc around itself when the level
// starts, each a random sample at a random heading, and prices its gate (a star gate:
// it opens once that many items are picked up) by the number laid.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace game {

class GateSystem;

class TrashSpawner : public eng::Component {
 public:
  // Grids finer than this many spacings across the radius are refused as a mistake.
  static constexpr float kMaxSteps = 200;

  float radius = 2;  // of the disc
  float space = 1;   // grid spacing; above 0
  std::vector<eng::Ref<eng::GameObject>> sampleTrashes;
  std::vector<eng::Vec3> points;          // the grid points inside the disc
  eng::Ref<game::GateSystem> gateSystem;  // priced by the pieces laid; may be unset

  static void Fields(eng::FieldList<TrashSpawner>& f);

  void Start() override;

  // Row by row (rising z), each row by rising x, at the spawner's height; only points
  // nearer than the radius to the centre.
  void RandomPoints();
  const std::vector<eng::Vec3>& Points() const { return points; }

 private:
  bool CheckLevelData(std::vector<eng::GameObject*>& samples);
};

}  // namespace game
