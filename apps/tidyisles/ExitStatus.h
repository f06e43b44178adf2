// How the programs end: the statuses they exit with, and what a thrown error becomes.
// The desktop, headless and browser programs share them.
#pragma once
#include <functional>
#include <iosfwd>

namespace tidy {

// Exit statuses, after sysexits.h where one fits.
enum ExitStatus : int {
  kExitOk = 0,
  kExitSceneError = 2,   // bad scene data (a SceneLoadError)
  kExitUsage = 64,       // bad command line
  kExitInputError = 65,  // bad --input file
  kExitInternal = 70,    // a fault in the program
  kExitCantWrite = 73,   // an output file (the screenshot, --audio-out) can't be written
};

// Runs part of a program and returns its status; an error it throws is told on err
// and becomes the status for its kind.
int RunWithStatus(std::ostream& err, const std::function<int()>& part);

}  // namespace tidy
