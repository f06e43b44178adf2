// A bird flying round a loop of points. A guide point runs along the legs of the loop
// at `speed` legs per second; the bird chases it and turns toward it. Changes nothing
// in the game.
#pragma once
#include <vector>

#include "engine/core/Reflect.h"

namespace game {

class BirdSystem : public eng::Component {
 public:
  // Level data.
  float speed = 0.5f;                            // legs per second
  float rotateSpeed = 0.5f;                      // turning rate
  float moveSpeed = 5;                           // rate of the chase
  std::vector<eng::Ref<eng::Transform>> points;  // the loop, at least two
  eng::Ref<eng::Transform> bird;
  eng::Ref<eng::Transform> target;  // the guide point

  static void Fields(eng::FieldList<BirdSystem>& f);

  void Start() override;

  int Leg() const { return leg; }

 private:
  eng::Routine Fly();

  int leg = 0;
};

}  // namespace game
