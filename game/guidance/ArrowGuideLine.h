// The guide on the player's object that points to the next goal. Its three parts move
// in world space: the arrow hovers between the player's head point and the goal and
// turns toward it, the ground marker glides over the ground to the goal, and the dot
// sits between the marker and the arrow.
//
// The goal follows a small state machine driven by gameplay events: after the tool is
// picked up, the nearest piece (ShowGround), the sell station while the container is
// full (ShowStation), the boat once the level is won (ShowBoat). Once a target gate has
// reached its target the build phase takes over and the goal follows the resource
// counts (BuildPhaseGoal). Once the way to the boat is open (an end gate, or a first
// gate where no end gate remains closed, has reached its target) the arrow points to
// the boat for good; boarding hides the guide for good.
//
// In the first level of the scene list the guide stays idle until the way to the boat
// opens: that level's tutorial hints teach the loop.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"

namespace CreateSystem {
class CreateZone;
}
namespace PlayerSystem {
class CollectingZone;
class Player;
class BoatSystem;
}  // namespace PlayerSystem
namespace game {
class IdleMachine;
class LockStation;
class BrickMachine;
class CurrencyManager;
class GateSystem;
class Spawner;
}  // namespace game

namespace TutorialSystem {

enum class State { Intro = 0, ShowStation = 1, ShowGround = 2, ShowBoat = 3 };
TIDY_ENUM_NAMES(State, "Intro", "ShowStation", "ShowGround", "ShowBoat")

// Where the build phase sends the player, from the counts: bricks in hand, bricks
// waiting at the brick machine and trashes in hand, and whether a gate still waits for
// the trash lying about.
enum class BuildGoal { Zone, CollectBricks, BringTrashes, NearestTrash };
BuildGoal BuildPhaseGoal(int bricks, int waitingBricks, int trashes, bool gateWantsTrash = false);

// What the guide points at.
enum class Goal {
  None,
  Litter,   // the nearest piece the island needs
  Station,  // the selling station
  Boat,
  Zone,         // a landmark that still takes bricks
  BrickPickup,  // the bricks waiting at the brick machine
  BrickDrop,    // where the brick machine takes trash
  Trash,        // the nearest trash bag
  WayGate,      // a gate paid with trash, once enough is carried
  LockPad,      // a station for sale the gold covers
  IdleMachine,  // a machine whose stock waits
  GardenBed,    // where the carried seeds are planted
};
TIDY_ENUM_NAMES(Goal, "None", "Litter", "Station", "Boat", "Zone", "BrickPickup", "BrickDrop", "Trash", "WayGate",
                "LockPad", "IdleMachine", "GardenBed")

class ArrowGuideLine : public eng::Component {
 public:
  static constexpr float kCloseRange = 2;   // nearer than this the arrow hides
  static constexpr float kMarkerJump = 35;  // farther than this the marker jumps
  static constexpr float kRequestDelay = 0.2f;
  static constexpr float kToolDelay = 0.5f;
  // The last pieces of an island: this many, or this share of those laid, whichever is more.
  static constexpr int kLastPieces = 5;
  static constexpr float kLastShare = 0.05f;
  // A machine calls the player once full or holding this many pieces, and goes on
  // calling until emptied: it does not pull the arrow back at every few pieces.
  static constexpr int kMachineCalls = 20;

  // Level data.
  eng::Ref<eng::GameObject> arrow;
  eng::Ref<eng::GameObject> marker;
  eng::Ref<eng::GameObject> dot;
  float height = 0.5f;  // the arrow's line runs this high above the player and the goal
  float radius = 1;     // farthest the arrow gets from the head point
  float dotradius = 1;  // farthest the dot gets from the marker

  // State.
  bool decorateMode = false;  // build phase
  State state = State::Intro;
  State targetState = State::Intro;
  std::vector<eng::Ref<game::Spawner>> spawners;
  eng::Ref<PlayerSystem::Player> player;
  int level = 0;
  bool exploded = false;  // the way to the boat is open
  bool countainerIsFull = false;
  bool success = false;
  eng::Ref<PlayerSystem::BoatSystem> boatSystem;
  eng::Vec3 stationPosition{0};
  eng::Vec3 ground{0};
  eng::Ref<game::CurrencyManager> currencyManager;
  eng::Vec3 brickStationUnload{0};
  eng::Vec3 brickStationRecieve{0};
  eng::Ref<game::BrickMachine> brickMachine;
  std::vector<eng::Ref<eng::GameObject>> trahses;
  std::vector<eng::Ref<CreateSystem::CreateZone>> zones;
  std::vector<eng::Ref<game::LockStation>> pads;      // stations for sale
  std::vector<eng::Ref<game::IdleMachine>> machines;  // bought or not
  std::vector<eng::Ref<game::IdleMachine>> calling;   // full once and not emptied since
  std::vector<eng::Ref<game::GateSystem>> gates;
  std::vector<eng::Ref<PlayerSystem::CollectingZone>> beds;  // where seeds are planted
  bool gameOver = false;
  Goal goal = Goal::None;  // what the arrow points at this frame
  int piecesLaid = 0;      // the most needed pieces seen at once

  static void Fields(eng::FieldList<ArrowGuideLine>& f);

  void Start() override;
  void Update() override;

  eng::Vec3 Head() const { return eng::Vec3(0, height, 0); }
  State GuideState() const { return state; }
  Goal CurrentGoal() const { return goal; }

  // Event handlers.
  void CountainerFull(bool full);
  void Success();
  void OnBoat(PlayerSystem::BoatSystem* boat);
  void ReachedToTargetLevel(game::GateSystem* gate);
  void PickTool(game::ToolKind kind, eng::GameObject* tool, bool picked);

 private:
  bool HasParts() const;
  void SubscribeHandlers();
  void FindPartners();
  eng::Routine StartGuide();
  void ChangeState(State target, float delay);
  eng::Routine ChangeStateAfter(State target, float delay);
  void FollowBuildPhase();
  void FollowState();
  bool EndGateClosed() const;
  eng::Vec3 BoatPosition() const;
  void FindDecorative();
  bool FindGround();
  void FindTrashes();
  bool FollowLastPieces();
  bool FollowSideGoal();
  bool ToGarden();
  bool ToLockPad();
  bool ToIdleMachine();
  void UpdateCallingMachines();
  bool ToWayGate();
  bool StarGateWantsTrash() const;
  eng::GameObject* NearestTrash() const;
  void Point(Goal aim, eng::Vec3 target);
  template <class T, class Usable>
  T* Nearest(const std::vector<eng::Ref<T>>& candidates, Usable usable) const;
  template <class T>
  void PointAtNearest(T* nearest);
  void LookAtTarget(eng::Vec3 target, float closeRange);
  void LimitInRadius(eng::Vec3 head, float closeRange);
  void SetPartShown(eng::GameObject* part, bool shown);

  bool started = false;  // the parts are detached and the partners found
};

}  // namespace TutorialSystem
