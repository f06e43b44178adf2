// Sample: a routine that raises SampleTick every `interval` seconds of game time, then
// SampleDone at the end of the frame of its last tick, and loads `nextScene` (a name in
// the scene list) if it has one.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {

class SampleTicker : public Component {
 public:
  static void Fields(FieldList<SampleTicker>& f) {
    f("interval", &SampleTicker::interval)("ticks", &SampleTicker::ticks)("nextScene", &SampleTicker::nextScene);
  }
  void Start() override;

  float interval = 0.5f;
  int ticks = 3;
  std::string nextScene;

 private:
  Routine Tick();
};

}  // namespace eng
