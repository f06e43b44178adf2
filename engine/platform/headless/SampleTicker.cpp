/*
 * Runs one routine from Start that waits before each tick, so the first comes a full interval in.
 * With ticks at 0 or less it goes straight to the end-of-frame wait and the done event.
 */
#include "engine/platform/headless/SampleTicker.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/SampleEvents.h"

namespace eng {

void SampleTicker::Start() { StartRoutine(Tick()); }

Routine SampleTicker::Tick() {
  log().Info(name() + " ticks " + std::to_string(ticks) + " times");
  for (int n = 1; n <= ticks; ++n) {
    co_await WaitSeconds(interval);
    SampleEvents::tick.Raise(&gameObject(), n);
  }
  co_await EndOfFrame();
  SampleEvents::done.Raise(&gameObject());
  if (!nextScene.empty()) engine().LoadScene(nextScene);
}

}  // namespace eng
