// A character wandering around its home point, e.g. a crab or a hen; when the player
// comes within `range` it runs off the other way at five times its speed, its animation
// at double speed. Changes nothing in the game.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"

namespace game {

class RandomMove : public eng::Component {
 public:
  static constexpr float kFleeSpeed = 5;
  static constexpr float kTurnRate = 7;
  static constexpr float kArrived = 0.2f;

  // Level data.
  float range = 2;                    // wander radius, and how near the player may come
  eng::Vec2 speedRandom{0.5f, 1.5f};  // speed range
  eng::Vec2 scaleRandom{0.5f, 0.9f};  // scale range
  eng::Ref<eng::Transform> center;    // marks home
  eng::Ref<eng::Transform> target;    // marks the current destination

  // State.
  eng::Vec3 playerPos{0};  // the player at the wanderer's height

  static void Fields(eng::FieldList<RandomMove>& f);

  void Start() override;

  bool Spotted() const { return spotted; }
  float Speed() const { return speed; }

 private:
  eng::Routine Wander();
  void PickLeg();

  eng::Random random_;
  eng::Ref<eng::Transform> player;
  eng::Vec3 home{0};
  eng::Vec3 end{0};
  eng::Quat facing{1, 0, 0, 0};
  float speed = 0;
  bool spotted = false;
};

}  // namespace game
