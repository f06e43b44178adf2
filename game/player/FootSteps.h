// Puffs of dust at the player's feet: each foot's effect plays once each time that foot
// comes down through the height kGround after having been lifted above it, and only
// while the character moves.
#pragma once
#include "engine/core/Reflect.h"

namespace eng {
class ParticleSystem;
}
namespace Quillfern::Managers {
class GameManager;
}

namespace PlayerSystem {

class FootSteps : public eng::Component {
 public:
  static constexpr float kGround = 0.1f;

  // Level data.
  eng::Ref<eng::ParticleSystem> right;  // rides on the right foot
  eng::Ref<eng::ParticleSystem> left;

  // State.
  eng::Ref<Quillfern::Managers::GameManager> gameManager;
  bool rightEnabled = false;  // lifted since its last puff
  bool leftEnabled = false;

  static void Fields(eng::FieldList<FootSteps>& f);

  void Start() override;
  void Update() override;

 private:
  static void Step(eng::ParticleSystem* effect, bool& lifted);
};

}  // namespace PlayerSystem
