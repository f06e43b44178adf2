// A place in the level where the player does business; its mode decides what happens
// while the player stands in its trigger volume (tag "Station"). The station itself
// shows a floating tip while the player is near, offers the delivery points other
// parts use, and rises out of the ground when it is bought.
//
// The trigger volume sits on the station's own object; solid parts go on children, so
// that only the volume counts as the station.
#pragma once
#include <string>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"

namespace game {

class GateSystem;
class IdleMachine;
class LockStation;

class Station : public eng::Component {
 public:
  game::StationMode mode = game::StationMode::Collecter;
  eng::Ref<eng::Transform> drillPos;    // the player's loads fly here
  eng::Ref<eng::Transform> startPoint;  // corners of the robots' working rectangle
  eng::Ref<eng::Transform> endPoint;
  eng::Ref<eng::Transform> aiPos;       // robots unload here
  eng::Ref<eng::Transform> recievePos;  // where a brick station takes trash
  eng::Ref<game::IdleMachine> idleMachine;
  eng::Ref<game::LockStation> lockStation;  // template of the pad
  int unlockPrice = 200;
  std::string unlockTitle;
  std::string unlockDesctiption;
  eng::Curve unlockCurve;  // height over the unlock animation
  eng::Ref<eng::GameObject> tipPanel;
  eng::Curve tipCurve;  // the tip's scale factor over its show animation
  float tipShowRange = 10;
  bool oneTimeShow = false;  // the tip is (being) shown
  eng::Ref<eng::GameObject> player;
  eng::Vec3 tipSize{1};
  eng::Ref<game::LockStation> currentlockStation;  // this station's own pad, if locked
  bool reachedToTarget = false;

  static void Fields(eng::FieldList<Station>& f);
  static void Methods(eng::MethodList<Station>& m);

  void Start() override;

  int UnlockPrice() const { return unlockPrice; }
  const std::string& UnlockTitle() const { return unlockTitle; }
  const std::string& UnlockDescription() const { return unlockDesctiption; }
  eng::Transform* DrillPos() const { return drillPos.get(); }
  game::StationMode StationMode() const { return mode; }
  eng::Transform* StartPoint() const { return startPoint.get(); }
  eng::Transform* EndPoint() const { return endPoint.get(); }
  eng::Transform* AiPos() const { return aiPos.get(); }
  eng::Vec3 RecievePos() const;
  game::IdleMachine* IdleMachine() const { return idleMachine.get(); }
  // The idle machine's levels; 0 for a station without one.
  int MachineCapacityLevel() const;
  int MachineSpeedLevel() const;

  // Bought: sinks the pad, shows the station and raises it out of the ground.
  void Unlock();
  void OnUpgradeMachineCapacity();
  void OnUpgradeMachineSpeed();
  void ReachedToTargetLevel(game::GateSystem* gate);

 private:
  eng::Routine TipDisplay();
  eng::Routine ShowTip(bool show);
  eng::Routine UnlockAnimation();
  bool TipHiddenForGood() const;
  void SetVolumes(bool on, bool triggersOnly);
};

}  // namespace game
