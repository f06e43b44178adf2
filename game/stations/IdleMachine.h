// The machine of an idle station. Only the levels and upgrades a station reads and
// forwards so far; the machine comes with its subsystem.
#pragma once
#include "engine/core/Reflect.h"

namespace game {

class IdleMachine : public eng::Component {
 public:
  int capacityLevel = 0;
  int speedLevel = 0;

  static void Fields(eng::FieldList<IdleMachine>& f) {
    f("capacityLevel", &IdleMachine::capacityLevel)("speedLevel", &IdleMachine::speedLevel);
  }

  int CapacityLevel() const { return capacityLevel; }
  int SpeedLevel() const { return speedLevel; }
  void UpgradeCapacity() {}
  void UpgradeSpeed() {}
};

}  // namespace game
