// Moves and turns the player character once per physics step, from the game manager's
// speed and direction. The character runs at one of two fixed speeds (slower while
// vacuuming); the joystick's deflection only scales the pivot that carries the target
// point, so a released joystick collapses the target onto the character and stops it.
// Run head-on into a fixed block (a station's bin, a machine), it slides along the
// block's face towards its nearer end instead of sticking.
//
// At the pier it plays the boat ride: the character jumps onto the boat with its tool
// and container, lands, and the boat sails off along +z; the level is won (Success)
// a third of a second after it sets off.
#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Reflect.h"

namespace eng {
class Collider;
}
namespace PlayerSystem {
class BoatSystem;
}  // namespace PlayerSystem
namespace Quillfern::Managers {
class GameManager;
}

namespace PlayerSystem {

class Player;
struct REF;

class PlayerLocomotion : public eng::Component {
 public:
  static constexpr float kSuccessProgress = 0.01f;  // of the sail, when the level is won
  static constexpr float kBodyRadius = 0.4f;        // the character's capsule
  static constexpr float kBlockLook = 0.15f;        // how far past its step it looks for a block
  // The way chosen round a corner, kept while the run heads into the same collider.
  struct Slide {
    const eng::Collider* along = nullptr;  // only compared, never followed
    eng::Vec3 way{0};
  };

  // The boat ride's tuning.
  eng::Curve jumpCurve;  // jump height over its progress
  float jumpToBoatDelay = 0.8f;
  float landToBoatDelay = 0.8f;
  float jumpSpeed = 1.2f;
  float boatTimeSpeed = 0.03f;
  float boatMoveSpeed = 2;
  float boatDistance = 20;
  eng::Vec3 countainerLocalScaleFixer{1, 1, 1};

  static void Fields(eng::FieldList<PlayerLocomotion>& f);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // Boarding: movement stops for good; the boat ride moves the character from here.
  void OnBoat(PlayerSystem::BoatSystem* boat);

  bool OnBoatNow() const { return onBoat; }
  bool Success() const { return success; }

 private:
  void Move();
  eng::Routine BoatRoutine(eng::Ref<PlayerSystem::BoatSystem> boat);

  eng::Ref<Player> player;
  REF* reference = nullptr;  // the player's own record
  eng::Ref<Quillfern::Managers::GameManager> gameManager;
  bool success = false;
  bool onBoat = false;
  Slide slide;
};

}  // namespace PlayerSystem
