// What the bot's level tests share: the frame time, the time limit, an ear on the
// success event and a fresh headless game.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "apps/autoplay/Autoplay.h"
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

// The bot plays until the success panel or the time limit; watch looks on after each frame.
inline void PlayToSuccess(eng::Engine& engine, const Heard& heard, const std::function<void()>& watch = {}) {
  tidy::Autoplay bot;
  bot.continueAfterSuccess = false;
  while (!heard.success && engine.time().time < kLimit) {
    eng::InputFrame input;
    bot(engine, input);
    engine.Frame(kFrame, input);
    if (watch) watch();
  }
}

}  // namespace autoplay_test
