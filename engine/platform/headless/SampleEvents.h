// Sample components for trying the headless runner on a small scene
// (assets/samples/sample.json). They show routines, template copies, the seeded
// random generator, pointer input and button presses in a trace. Only headless runs
// register them; the game never sees them.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace eng {

struct SampleEvents {
  static inline Event<GameObject*, int> tick{"SampleTick"};
  static inline Event<GameObject*> done{"SampleDone"};
  static inline Event<GameObject*, Vec3> spawned{"SampleSpawned"};
  static inline Event<GameObject*> removed{"SampleRemoved"};
  static inline Event<float, float> pointerDown{"SamplePointerDown"};
  static inline Event<float, float> pointerUp{"SamplePointerUp"};
  static inline Event<GameObject*> buttonPressed{"SampleButtonPressed"};
};

// SampleTicker, SampleScatter and SampleProbe.
void RegisterSampleComponents(ComponentRegistry& registry);

}  // namespace eng
