/*
 * Settles the assets folder and checks a scene number before a run starts. Each function returns
 * normally on success and throws StartError with the usage status for a command-line mistake.
 */
#include "apps/tidyisles/StartChecks.h"

#include <system_error>

namespace tidy {

namespace fs = std::filesystem;

fs::path ResolveAssets(const Options& o, const fs::path& programDir) {
  // Passing an error code keeps these filesystem calls from throwing, so an unreadable --assets
  // path counts as not a folder.
  std::error_code ec;
  if (o.assets) {
    if (!fs::is_directory(*o.assets, ec)) throw StartError{kExitUsage, "--assets " + o.assets->string() + " is not a folder"};
    return *o.assets;
  }
  fs::path found = FindAssetsDir(programDir, fs::current_path(ec));
  if (found.empty())
    throw StartError{kExitUsage, "can't find the game's assets folder near the program or the working folder; give --assets DIR"};
  return found;
}

void CheckLevel(int level, const GameConfig& config) {
  const int count = static_cast<int>(SceneListFor(config).size());
  if (count == 0) {
    const fs::path list = config.sceneList.empty() ? config.assetsDir / "scenes.json" : config.sceneList;
    throw StartError{kExitUsage, "no scene list at " + list.string() + "; give --scene FILE or --scene-list FILE"};
  }
  // Scene numbers start at 0: with 5 scenes, 4 passes and 5 throws.
  if (level >= count)
    throw StartError{kExitUsage, "--level " + std::to_string(level) + " is not in the scene list (it has scenes 0 to " +
                                     std::to_string(count - 1) + ")"};
}

}  // namespace tidy
