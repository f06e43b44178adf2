// What the command line asks to start, checked before the first frame and before any
// window opens, so headless, screenshot and desktop runs stop with the same status and
// message for the same mistake.
#pragma once
#include <filesystem>
#include <string>

#include "apps/tidyisles/GameSetup.h"
#include "apps/tidyisles/Options.h"

namespace tidy {

// A reason to stop before the first frame, with its exit status.
struct StartError {
  int status;
  std::string message;
};

// --assets, which must be a folder, else the one found near the program or the working
// folder. StartError (usage) when there is none.
std::filesystem::path ResolveAssets(const Options& o, const std::filesystem::path& programDir);

// StartError (usage) when --prefs names something other than a file the game can read
// and replace (a folder, a device, a pipe): a save is only ever kept in a regular file.
// A missing file is a first run.
void CheckPrefs(const Options& o);

// StartError (usage) unless the scene list has scene `level`. A broken list throws
// eng::SceneLoadError naming the file.
void CheckLevel(int level, const GameConfig& config);

}  // namespace tidy
