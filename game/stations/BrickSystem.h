// On the player character: the brick carrier. While the character stands in the brick
// machine's volume it takes the ready bricks one by one, each flying to the container
// and adding a brick to the currency; when a build zone spends a brick (UseBrick) it
// shows one flying from the character to the zone.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace PlayerSystem {
class Player;
}

namespace game {

class BrickMachine;
class PlayerCollider;

class BrickSystem : public eng::Component {
 public:
  static constexpr float kTakeStep = 0.1f;  // seconds between two bricks taken

  eng::Ref<game::BrickMachine> brickMachine;  // the machine met, from contact handling
  eng::Ref<game::PlayerCollider> playerCollider;
  eng::Ref<PlayerSystem::Player> player;
  eng::Ref<eng::GameObject> brickSample;  // shown when a brick is spent
  float speed = 3;                        // a flight lasts 1/speed seconds

  static void Fields(eng::FieldList<BrickSystem>& f);

  void Start() override;

  // Handler of UseBrick: a spent brick flies to dropPos.
  void UseBrick(eng::Vec3 dropPos);

 private:
  eng::Routine TakeBricks();
  eng::Routine BrickFlight(eng::Ref<eng::GameObject> brick);
  eng::Routine SpentBrickFlight(eng::Vec3 dropPos);
  eng::Vec3 Head() const;
  float Arc(float t) const;
};

}  // namespace game
