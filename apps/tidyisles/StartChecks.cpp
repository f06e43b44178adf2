/*
 * Settles, before an engine exists, whether a run can start with the folder, preferences file and
 * level it was given. Each check either returns quietly or throws StartError with the usage status
 * and a message naming the option to change. ResolveAssets comes before CheckLevel, whose config
 * needs the assets folder to find the default scene list.
 */
#include "apps/tidyisles/StartChecks.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tidy {

namespace fs = std::filesystem;

fs::path ResolveAssets(const Options& o, const fs::path& programDir) {
  std::error_code ec;
  if (o.assets) {
    if (!fs::is_directory(*o.assets, ec))
      throw StartError{kExitUsage, "--assets " + o.assets->string() + " is not a folder"};
    return *o.assets;
  }
  // With an error code, current_path returns an empty path instead of throwing, so a lost working
  // folder still leaves the search near the program.
  fs::path found = FindAssetsDir(programDir, fs::current_path(ec));
  if (found.empty())
    throw StartError{kExitUsage,
                     "can't find the game's assets folder near the program or the working folder; give --assets DIR"};
  return found;
}

void CheckPrefs(const Options& o) {
  if (!o.prefs) return;
  std::error_code ec;
  // status follows symbolic links, so a link to a regular file is accepted.
  const fs::file_status status = fs::status(*o.prefs, ec);
  if (!fs::exists(status)) return;
  const std::string name = "--prefs " + o.prefs->string();
  const char* kind = fs::is_directory(status)                                     ? "a folder"
                     : fs::is_character_file(status) || fs::is_block_file(status) ? "a device"
                     : fs::is_fifo(status)                                        ? "a pipe"
                     : !fs::is_regular_file(status)                               ? "a special file"
                                                                                  : nullptr;
  if (kind) throw StartError{kExitUsage, name + " is " + kind + ", not a file of saved preferences"};
  if (::access(o.prefs->c_str(), R_OK) != 0)
    throw StartError{kExitUsage, name + " can't be read: " + std::strerror(errno)};
}

void CheckLevel(int level, const GameConfig& config) {
  const int count = static_cast<int>(SceneListFor(config).size());
  // Handled first, since the message below would otherwise offer scenes 0 to -1. With three
  // scenes, levels 0 to 2 pass and 3 is refused.
  if (count == 0) {
    const fs::path list = config.sceneList.empty() ? config.assetsDir / "scenes.json" : config.sceneList;
    throw StartError{kExitUsage, "no scene list at " + list.string() + "; give --scene FILE or --scene-list FILE"};
  }
  if (level >= count)
    throw StartError{kExitUsage, "--level " + std::to_string(level) + " is not in the scene list (it has scenes 0 to " +
                                     std::to_string(count - 1) + ")"};
}

}  // namespace tidy
