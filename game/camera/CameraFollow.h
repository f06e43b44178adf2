// The level's camera rig. The rig follows the player character; the camera is its child
// at a local offset that eases in (closer) at stations and on the boat and out (farther)
// elsewhere. A gate that announces its target gets a show: the rig leaves the player,
// flies to a point above the gate and set back towards -z, tells the gate to explode,
// lingers, then follows again. Shakes are triggers of `camShaker` named after the
// shake modes ("Soft", "Light", "Medium", "Heavy"). With the player's reduce motion
// setting there are no shakes and the show flies at half its rate.
//
// The level opens with a fly-in: the rig starts 15 units above and behind the player
// and its follow rate ramps up from zero.
//
// Framing: near the island's near shore the rig holds back, so the bottom of the screen
// shows land, not empty sea, as long as the player stays above the lowest row allowed.
// At a station the rig frames the station rather than the player, so the close-up shows
// the station and its board whole wherever on the pad the player stops.
//
// Rig layout the shakes rely on: Rig (CameraFollow) > Shaker (Animator, animates its own
// local placement around zero) > Camera (`camTrans`, the zoom moves its local position).
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"

namespace eng {
class Animator;
class Camera;
}  // namespace eng

namespace PlayerSystem {
class BoatSystem;
}  // namespace PlayerSystem
namespace game {

class GateSystem;
class Station;

class CameraFollow : public eng::Component {
 public:
  static constexpr float kIntroRate = 0.01f;     // follow-rate ramp progress per second
  static constexpr float kStopRate = 3;          // how fast the rig comes to rest once won
  static constexpr float kStartHeight = 15;      // where the rig starts, above the player
  static constexpr float kStartDistance = 15;    // and behind it
  static constexpr float kShore = 1.2f;          // the islands' sand reaches this far past the ground
  static constexpr float kLowestRow = 0.8f;      // of the screen, lowest the player is framed at
  static constexpr float kCloseUpRate = 3;       // how fast the framing moves to a station and back
  static constexpr float kCalmShowShare = 0.5f;  // of the show's approach rate, with reduce motion

  // Level data.
  float speed = 15;         // full follow rate, per second
  float gateShowDist = 3;   // the gate explodes once the rig is this near the show point
  float gateShowSpeed = 2;  // approach rate to the show point, per second
  float gateShowDelay = 2;  // seconds at the gate after the explosion
  float gateShowYPos = 2;   // show point height above the gate
  float gateShowZPos = 2;   // show point distance from the gate towards -z
  eng::Ref<eng::Transform> camTrans;
  eng::Ref<eng::Animator> camShaker;
  float zoomInSpeed = 2;
  float zoomOutSpeed = 0.5f;
  eng::Vec3 camZoomInPos{0, 7, -7};
  eng::Vec3 camZoomOutPos{0, 14, -10};

  // State.
  eng::Ref<eng::Transform> gateTrans;  // the gate being shown, or last shown
  eng::Ref<eng::Transform> player;
  bool success = false;
  bool showingTargetGate = false;
  bool oneTimeGateExplode = false;
  bool zoom = false;
  float speedLerper = 0;
  float introTimer = 0;
  float gateTimer = 0;
  eng::Ref<GateSystem> activeGate;               // named by the current show's announcement; may be none
  eng::Ref<Station> closeUpStation;              // the station the player stands in
  float closeUp = 0;                             // 0 frames the player, 1 the station
  bool hasShore = false;                         // the island's ground was found
  float nearShore = 0;                           // world z of the ground's near (-z) edge
  float groundHeight = 0;                        // its top
  std::vector<eng::Ref<GateSystem>> shownGates;  // each gate is shown once, however often announced

  static void Fields(eng::FieldList<CameraFollow>& f);

  void Start() override;
  void LateUpdate() override;

  bool ShowingTargetGate() const { return showingTargetGate; }
  bool Zoom() const { return zoom; }
  float SpeedLerper() const { return speedLerper; }
  // Where the rig goes to show the gate at `gate`.
  eng::Vec3 GateShowPoint(eng::Vec3 gate) const;
  // Where the rig follows to, for a player at `player`, with the camera where it is now.
  eng::Vec3 FramedPoint(eng::Vec3 player) const;

  // Event handlers.
  void Success();
  void ReachToTargetLevel(GateSystem* currentGate);
  void OnStation(eng::Vec3 position, bool enter, Station* station);
  void OnBoat(PlayerSystem::BoatSystem* boat);
  void Explode(GateSystem* gate);
  void Shake(CameraShakeMode mode);

 private:
  bool ReduceMotion() const;
  eng::Transform* FindPlayer() const;
  GateSystem* GateToShow(GateSystem* currentGate) const;
  void Follow();
  void ShowGate();
  void ZoomTowards(eng::Vec3 target, float rate);
  void FindShore();
  eng::Vec3 HeldOffShore(eng::Vec3 point, eng::Vec3 player) const;
  // How far along z from the rig the ground seen at `row` (0 top, 1 bottom) lies.
  bool GroundAtRow(const eng::Camera& camera, float row, float& z) const;
};

}  // namespace game
