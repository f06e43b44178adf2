// A headless run from parsed options: no window, a fixed frame time, scripted input.
#pragma once
#include <filesystem>
#include <ostream>

#include "apps/tidyisles/Options.h"

namespace tidy {

// The trace (with --trace) goes to out; messages and, without --trace, log lines go to
// err. Returns the exit status.
int RunHeadless(const Options& options, const std::filesystem::path& programDir, std::ostream& out, std::ostream& err);

}  // namespace tidy
