#include "engine/platform/headless/HeadlessLoop.h"

namespace eng {

void HeadlessLoop::Run(Engine& engine) {
  for (int64_t i = 0; i < frames; ++i) {
    InputFrame frame = input.Frame(engine.time().frameCount + 1);
    if (autoplay) autoplay(engine, frame);
    engine.Frame(frameTime, frame);
    if (afterFrame) afterFrame(engine);
  }
}

}  // namespace eng
