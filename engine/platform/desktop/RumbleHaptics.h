// Haptics on the desktop: rumble on the first game controller plugged in, if any.
#pragma once
#include "engine/core/Haptics.h"

struct _SDL_GameController;

namespace eng {

class RumbleHaptics : public HapticsOutput {
 public:
  RumbleHaptics();
  ~RumbleHaptics() override;
  void Play(int durationMs, float strength) override;

 private:
  // The open controller, reopened when it was unplugged; null when there is none.
  _SDL_GameController* Controller();

  _SDL_GameController* controller_ = nullptr;
  bool available_ = false;
};

}  // namespace eng
