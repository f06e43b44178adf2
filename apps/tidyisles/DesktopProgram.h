// The windowed program: `tidyisles` without --headless opens the desktop window;
// `--screenshot FILE` (with --frames or --seconds, default 1 s; --dt, --input, --seed
// and the scene options) draws that many fixed-time frames in the window, saves a PNG
// of the last one and exits.
#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tidy {

// True when the command line asks for the window rather than the headless runner.
bool WantsWindow(const std::vector<std::string>& args);
int RunDesktopProgram(const std::vector<std::string>& args, const std::filesystem::path& programDir, std::ostream& err);

}  // namespace tidy
