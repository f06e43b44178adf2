// A stationary vacuum machine: every frame it sucks in each piece of its spawner that
// comes within range of its nozzle, in a short two-stage flight, and feeds the factory
// (if it has one) a count for each piece swallowed. Swallowed pieces are gone for the
// rest of the level.
#pragma once
#include <vector>

#include "engine/core/Reflect.h"

namespace game {

class Factory;
class Piece;
class Spawner;

class Vacume : public eng::Component {
 public:
  float range = 3;                        // suction distance from the nozzle
  eng::Ref<eng::Transform> headOfVacume;  // the nozzle
  eng::Ref<game::Factory> factory;        // may be unset
  float collectMidY = 0;                  // height of the first stage's end
  eng::Ref<game::Spawner> spawner;        // the scene's first spawner when unset

  static void Fields(eng::FieldList<Vacume>& f);

  void Start() override;
  void Update() override;

  // Pieces swallowed since the level began.
  int Swallowed() const { return swallowed; }

 private:
  eng::Routine Suck(eng::Ref<game::Piece> piece);
  eng::Vec3 Nozzle() const;

  int swallowed = 0;
  std::vector<Piece*> nearby;  // a frame's candidates, kept to spare allocations
};

}  // namespace game
