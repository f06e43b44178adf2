// The desktop program's loop: a window, real time paced to the target frame rate, the
// mouse and touches as the primary pointer, controller rumble. With a screenshot file
// it instead runs a fixed number of frames at a fixed frame time on scripted input,
// saves what the window shows as a PNG and exits.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/platform/GameHooks.h"
#include "engine/platform/desktop/SdlWindow.h"

namespace eng {

struct DesktopOptions {
  WindowOptions window;
  // Screenshot runs.
  std::filesystem::path screenshot;
  int64_t frames = 1;  // frames to run before the shot
  float frameTime = 1.0f / 60.0f;
  // The input of frame 1, 2, ... (a recorded script); none when empty.
  std::function<InputFrame(int64_t frame)> input;
  // The screen the script's positions assume; they are scaled to the window's pixels.
  Screen inputScreen{0, 0};
  // Whether the game's bot plays from the start; F2 switches it on and off in a window.
  bool autoplayOn = false;
};

// Returns the process's exit status (GameHooks.h). Errors (no window, a broken level
// file) are logged and, while the window is open, shown in it.
int RunDesktop(const DesktopOptions& options, const GameHooks& game);

}  // namespace eng
