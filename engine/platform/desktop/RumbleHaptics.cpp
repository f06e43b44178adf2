/*
 * Turns a duration and strength into controller rumble. Play asks Controller for the pad each
 * time, so one plugged in or swapped mid-game is picked up at the next rumble.
 */
#include "engine/platform/desktop/RumbleHaptics.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace eng {

RumbleHaptics::RumbleHaptics() { available_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

RumbleHaptics::~RumbleHaptics() {
  // The controller has to be closed before its subsystem shuts down.
  if (controller_) SDL_GameControllerClose(controller_);
  if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void RumbleHaptics::Play(int durationMs, float strength) {
  if (durationMs <= 0 || strength <= 0) return;
  SDL_GameController* pad = Controller();
  if (!pad) return;
  // Both motors get the same level; strength 0.5 becomes 32767 of 65535.
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(durationMs));
}

SDL_GameController* RumbleHaptics::Controller() {
  if (!available_) return nullptr;
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  // A handle to an unplugged pad is released before the search for another, or it would leak.
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  }
  return controller_;
}

}  // namespace eng
