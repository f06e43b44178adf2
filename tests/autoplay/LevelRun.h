// What the bot's level tests share: the frame time, the time limit, an ear on the
// success event and a fresh headless game.
#pragma once
#include <cstdint>
#include <memory>

#include "apps/tidyisles/GameSetup.h"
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

// A headless game from a fresh save.
inline std::unique_ptr<eng::Engine> FreshHeadlessGame(uint64_t seed = 1) {
  tidy::GameConfig config;
  config.assetsDir = "assets";
  config.seed = seed;
  config.platform.name = "headless";
  return tidy::MakeGameEngine(config);
}

}  // namespace autoplay_test
