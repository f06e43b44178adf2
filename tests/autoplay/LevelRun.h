// What the bot's level tests share: the frame time, the time limit and an ear on the
// success event.
#pragma once
#include "game/core/EventManager.h"

namespace autoplay_test {

// Frames of 1/30 s play the same as 1/60 s here and halve the run time.
inline constexpr float kFrame = 1.0f / 30;
inline constexpr double kLimit = 600;  // ten minutes of game time

struct Heard {
  bool success = false;
  Heard() { Quillfern::Managers::EventManager::Success.Subscribe(this, &Heard::Success); }
  ~Heard() { Quillfern::Managers::EventManager::Success.Unsubscribe(this, &Heard::Success); }
  void Success() { success = true; }
};

}  // namespace autoplay_test
