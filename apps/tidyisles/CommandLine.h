// The program behind main(): parses the command line and runs what it asks for.
// Tests call it in-process.
#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "apps/tidyisles/Options.h"

namespace tidy {

// args without the program name; programDir is where to look for the assets folder.
int RunCommandLine(const std::vector<std::string>& args, const std::filesystem::path& programDir, std::ostream& out,
                   std::ostream& err);

}  // namespace tidy
