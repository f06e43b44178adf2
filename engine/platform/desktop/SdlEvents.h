// Drains SDL's event queue once a frame: the left mouse button and touches feed the
// primary pointer (in framebuffer pixels, y down), and quit requests are noted.
#pragma once
#include <utility>

#include "engine/platform/PrimaryPointer.h"
#include "engine/platform/desktop/SdlWindow.h"

union SDL_Event;

namespace eng {

class SdlEvents {
 public:
  SdlEvents(SdlWindow& window, PrimaryPointer& pointer) : window_(window), pointer_(pointer) {}
  void Pump();
  bool quitRequested() const { return quit_; }
  // Whether F2 was pressed since the last call.
  bool TakeAutoplayToggle() { return std::exchange(autoplayToggle_, false); }

 private:
  void HandleMouse(const SDL_Event& event);
  void HandleFinger(const SDL_Event& event);

  SdlWindow& window_;
  PrimaryPointer& pointer_;
  bool quit_ = false;
  bool autoplayToggle_ = false;
};

}  // namespace eng
