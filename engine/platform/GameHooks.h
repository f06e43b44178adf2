// What every platform asks of the game it runs, and how a run ends. The desktop, the
// browser and the headless loop take the same hooks and end with the same statuses, so
// a program plugs its game into any of them the same way:
//
//   eng::GameHooks game{
//       .setup = [&](eng::Engine& e) { tidy::SetUpGame(e, config); },
//       .start = [](eng::Engine& e) { e.LoadSceneNow(0); },
//       .autoplay = tidy::Autoplay{},
//   };
//   return eng::RunDesktop(options, game);   // or eng::RunWeb({game}), loop.Start(engine, game)
#pragma once
#include <exception>
#include <functional>

#include "engine/core/Engine.h"

namespace eng {

struct GameHooks {
  // Builds the game into an engine that already has the platform's services (haptics,
  // audio, a prefs store where the platform has one) and provides the rest.
  std::function<void(Engine&)> setup;
  // Loads the first scene; runs after setup.
  std::function<void(Engine&)> start;
  // A bot that adds to each frame's input; none when empty.
  std::function<void(Engine&, InputFrame&)> autoplay;
};

// Exit statuses, after sysexits.h where one fits.
enum ExitStatus : int {
  kExitOk = 0,
  kExitSceneError = 2,   // bad scene data (a SceneLoadError)
  kExitUsage = 64,       // bad command line
  kExitInputError = 65,  // bad input file
  kExitNoWindow = 69,    // no window or no GL context
  kExitInternal = 70,    // a fault in the program
  kExitCantWrite = 73,   // an output file (a screenshot, a sound file) can't be written
};

// The status an error thrown by the game ends a run with: bad scene data or a fault.
ExitStatus StatusOf(const std::exception& error);

}  // namespace eng
