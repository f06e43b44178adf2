// Turns a platform's touch and mouse events into the engine's primary pointer.
//
// The first finger down (or the left mouse button) becomes the primary pointer; other
// fingers are ignored until it lifts. Events arrive between frames; TakeFrame hands the
// frame its state: "down" and "up" last one frame, so a press and a release within one
// frame make a tap that is never held.
#pragma once
#include <cstdint>

#include "engine/core/Input.h"

namespace eng {

class PrimaryPointer {
 public:
  static constexpr int64_t kMouse = -1;  // the id of the mouse; fingers use their own

  void Press(int64_t id, Vec2 position);
  void Move(int64_t id, Vec2 position);
  void Release(int64_t id, Vec2 position);
  // The system took the touch away (a call, a system gesture): release where it is.
  void Cancel();

  PointerState TakeFrame();
  bool held() const { return active_; }

 private:
  bool active_ = false;
  int64_t id_ = 0;
  PointerState state_;
};

}  // namespace eng
