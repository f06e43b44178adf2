#include "engine/platform/headless/HeadlessLoop.h"

namespace eng {

void HeadlessLoop::Start(Engine& engine, const GameHooks& game) {
  if (game.setup) game.setup(engine);
  if (game.start) game.start(engine);
  if (game.autoplay) autoplay = game.autoplay;
}

void HeadlessLoop::Run(Engine& engine) {
  // The loop's own count: the engine's stands still while the application is paused.
  const int64_t first = engine.time().frameCount + 1;
  for (int64_t i = 0; i < frames; ++i) {
    InputFrame frame = input.Frame(first + i);
    if (auto pause = input.TakePause()) engine.SetApplicationPaused(*pause);
    if (engine.applicationPaused()) continue;
    if (autoplay) autoplay(engine, frame);
    engine.Frame(frameTime, frame);
    if (afterFrame) afterFrame(engine);
  }
}

}  // namespace eng
