// Drives the character's animation controller from the game state: walking, holding
// the vacuum or the sweeper, vacuuming, cleaning and jumping onto the boat.
#pragma once
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"

namespace eng {
class Animator;
}
namespace PlayerSystem {
class BoatSystem;
}  // namespace PlayerSystem
namespace game {
class DirtCleaner;
}  // namespace game
namespace Quillfern::Managers {
class GameManager;
}

namespace PlayerSystem {

class Player;

class PlayerAnimation : public eng::Component {
 public:
  eng::Ref<eng::Animator> anim;  // the character's

  static void Fields(eng::FieldList<PlayerAnimation>& f);

  void Start() override;
  void Update() override { AnimationControl(); }

  void OnPickTool(game::ToolKind kind, eng::GameObject* from, bool picked);
  void OnEnterBoat(PlayerSystem::BoatSystem* boat);

  bool WithTool() const { return withTool; }

 private:
  void AnimationControl();
  // The sweeper's brushing; a character without a sweeper component never cleans.
  bool Cleaning() const;

  eng::Ref<Quillfern::Managers::GameManager> gameManager;
  eng::Ref<game::DirtCleaner> dirtCleaner;
  eng::Ref<Player> player;
  bool withTool = false;
};

}  // namespace PlayerSystem
