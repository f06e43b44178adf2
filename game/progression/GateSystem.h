// A gate barring the way on. Only the members the game frame needs so far; the gate's
// behaviour comes with its subsystem.
#pragma once
#include "engine/core/Reflect.h"

namespace game {

class GateSystem : public eng::Component {
 public:
  bool endMode = false;     // opens when the landmark zones are complete
  bool targetMode = false;  // opens when the level's target is reached

  static void Fields(eng::FieldList<GateSystem>& f) {
    f("endMode", &GateSystem::endMode)("targetMode", &GateSystem::targetMode);
  }
};

}  // namespace game
