// How the programs end: the statuses they exit with, and what a thrown error becomes.
// The desktop, headless and browser programs share them.
#pragma once
#include <functional>
#include <iosfwd>

#include "engine/platform/GameHooks.h"

namespace tidy {

// The statuses every platform ends with (engine/platform/GameHooks.h).
using eng::ExitStatus;
using eng::kExitCantWrite;
using eng::kExitInputError;
using eng::kExitInternal;
using eng::kExitNoWindow;
using eng::kExitOk;
using eng::kExitSceneError;
using eng::kExitUsage;

// Runs part of a program and returns its status; an error it throws is told on err
// and becomes the status for its kind.
int RunWithStatus(std::ostream& err, const std::function<int()>& part);

}  // namespace tidy
