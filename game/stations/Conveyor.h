// A belt that carries a spawner's pieces towards its end at a steady speed, so a
// vacuum machine standing there gets a stream of them. Pieces wait at the end; pieces
// off the belt are left alone.
#pragma once
#include "engine/core/Reflect.h"

namespace game {

class Spawner;

class Conveyor : public eng::Component {
 public:
  eng::Ref<game::Spawner> spawner;  // whose pieces ride the belt
  eng::Ref<eng::Transform> from;    // the belt's start and end, on its middle line
  eng::Ref<eng::Transform> to;
  float width = 2;  // of the belt, across its middle line
  float speed = 1;  // units per second

  static void Fields(eng::FieldList<Conveyor>& f);

  void Start() override;
  void Update() override;
};

}  // namespace game
