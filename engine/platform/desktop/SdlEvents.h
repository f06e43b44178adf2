// Drains SDL's event queue once a frame: the left mouse button and touches feed the
// primary pointer (in framebuffer pixels, y down), and quit requests and the window
// going away (minimised, focus lost) and coming back are noted.
#pragma once
#include <optional>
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
  // The window was minimised or lost focus (true), or came back (false), since the
  // last call.
  std::optional<bool> TakePauseChange() { return std::exchange(pause_, std::nullopt); }

 private:
  void HandleWindow(const SDL_Event& event);
  void HandleMouse(const SDL_Event& event);
  void HandleFinger(const SDL_Event& event);

  SdlWindow& window_;
  PrimaryPointer& pointer_;
  bool quit_ = false;
  bool autoplayToggle_ = false;
  std::optional<bool> pause_;
};

}  // namespace eng
