// Sample: a routine that raises SampleTick every `interval` seconds of game time, then
// SampleDone at the end of the frame of its last tick.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {

class SampleTicker : public Component {
 public:
  static void Fields(FieldList<SampleTicker>& f) { f("interval", &SampleTicker::interval)("ticks", &SampleTicker::ticks); }
  void Start() override;

  float interval = 0.5f;
  int ticks = 3;

 private:
  Routine Tick();
};

}  // namespace eng
