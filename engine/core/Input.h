// The frame's input as the platform hands it over: the primary pointer (first touch or
// left mouse button) in screen pixels, y down from the top-left corner.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct PointerState {
  bool down = false;  // went down this frame
  bool up = false;    // went up this frame
  bool held = false;
  Vec2 position{0};
};

struct Screen {
  int width = 1080;
  int height = 1920;
  // Safe area in pixels (notches, rounded corners).
  float safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
};

// What the platform collected since the last frame.
struct InputFrame {
  PointerState pointer;
  std::vector<std::string> pressedButtons;  // interface buttons pressed by name (scripts, bots)
};

}  // namespace eng
