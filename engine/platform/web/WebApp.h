// The web program's loop: the page's canvas with WebGL2, frames on requestAnimationFrame
// paced to the target frame rate, touch and mouse as the primary pointer, the browser's
// vibration, saved preferences in localStorage.
//
// The page sees it through two objects on window:
//   tidyPage (the page's own): progress(fraction), firstFrame(), showError(text),
//     saveNotice(text) (shown while progress isn't saved; '' takes it away)
//   tidyTest (made here, read-only, for scripts and browser tests):
//     frameCount, playerPosition ({x, y, z} or null), traceLines() (the last 50),
//     drawCalls (WebGL draw calls of the last frame), frameCpuMs (main-thread time of
//     the whole frame, averaged), drawCpuMs (the part of it spent handing the frame
//     to WebGL) and renderScale (the 3D scene's resolution as a fraction of the
//     canvas's, which follows the device pixel ratio; the interface is always sharp),
//     cpuTotalMs and drawTotalMs (the same times summed over every frame, to time a
//     window of frames exactly)
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/GameHooks.h"

namespace eng {

struct WebGame {
  // The browser's prefs store replaces whichever store setup provided, before start;
  // the bot plays when the page asks (?autoplay=1).
  GameHooks hooks;
  // Where the player is, for the test interface; none when there is no player.
  std::function<std::optional<Vec3>(Engine&)> playerPosition;
};

// Starts the loop and returns; the browser calls the frames from then on.
void RunWeb(WebGame game);
// A phone's browser (Android, iPhone, iPad), going by what the browser says of itself.
bool RunningInPhoneBrowser();
// navigator.languages, most wanted first.
std::vector<std::string> BrowserLanguages();
// A whole number from the page's address (?name=N) within [low, high], else fallback.
int PageParameter(const char* name, int fallback, int low, int high);

}  // namespace eng
