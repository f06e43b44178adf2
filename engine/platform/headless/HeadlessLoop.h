// The headless platform's frame loop: no window, no clock, a fixed frame time. The
// platform hands the engine each frame's input from the input script, and a bot (when
// one is plugged in) may add to it.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/platform/GameHooks.h"
#include "engine/platform/headless/InputScript.h"

namespace eng {

struct HeadlessLoop {
  float frameTime = 1.0f / 60.0f;
  int64_t frames = 600;
  InputPlayer input;
  // Runs before each frame with the script's input for it; a bot plays through this.
  std::function<void(Engine&, InputFrame&)> autoplay;
  // Runs at the end of each frame, after the engine's frame (state dumps).
  std::function<void(Engine&)> afterFrame;

  // Builds and starts the game as every platform does (setup, then start); its bot, if
  // it has one, plays the frames Run runs.
  void Start(Engine& engine, const GameHooks& game);
  // Runs `frames` frames. Frame numbers follow the engine's frame count, so the input
  // script's frame 1 is the engine's first frame. A "pause" entry pauses the
  // application: the frames that follow pass without the engine until the resume, so
  // the script's later frames and times count the time away.
  void Run(Engine& engine);
};

}  // namespace eng
