// Tidy Isles: the program. Picks the platform from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "apps/tidyisles/CommandLine.h"
#include "apps/tidyisles/DesktopProgram.h"
#include "apps/tidyisles/GameSetup.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The windowed program (desktop, web) takes over here for runs without --headless:
  // one dispatch line, before the headless runner.
  if (tidy::WantsWindow(args)) return tidy::RunDesktopProgram(args, tidy::ProgramDir(argv[0]), std::cerr);
  return tidy::RunCommandLine(args, tidy::ProgramDir(argv[0]), std::cout, std::cerr);
}
