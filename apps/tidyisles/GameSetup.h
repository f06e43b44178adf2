// Making a ready engine for the game: shared by the headless runner, the desktop and
// web programs and the integration tests.
#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/core/Engine.h"
#include "engine/core/Haptics.h"
#include "engine/core/Input.h"
#include "engine/core/PlatformInfo.h"
#include "engine/core/ReportStore.h"
#include "engine/prefs/Prefs.h"

namespace tidy {

struct GameConfig {
  std::filesystem::path assetsDir;    // the game's assets folder
  std::filesystem::path sceneList;    // empty: <assetsDir>/scenes.json, when there is one
  std::filesystem::path prefsFile;    // empty: an in-memory store
  std::shared_ptr<eng::Prefs> prefs;  // a ready store (browser storage); wins over prefsFile
  // Empty: the platform's own output when it provided one, else a recorder (headless).
  std::shared_ptr<eng::HapticsOutput> haptics;
  // Where the mixed sound goes when the platform provided no audio; empty: nowhere.
  std::shared_ptr<eng::AudioSink> audioSink;
  std::shared_ptr<eng::ReportStore> reports;  // empty: flags among the saved preferences
  uint64_t seed = 1;
  eng::Screen screen;
  eng::PlatformInfo platform;
};

// Registers every engine module's and the game's components, provides the services
// (physics, rendering, animation, interface, sound, saved preferences, platform info,
// the asset library), loads the scene list and installs the scene builder. Loads no scene:
// follow with engine.LoadSceneNow(index) or LoadSceneFileNow. Attach log sinks before
// calling it to see what set-up logs (a corrupt preferences file, say). Throws
// eng::SceneLoadError for a broken scene list.
void SetUpGame(eng::Engine& engine, const GameConfig& config);
// The scene list SetUpGame installs: config.sceneList, else <assetsDir>/scenes.json when
// there is one, else none. Throws eng::SceneLoadError for a broken list.
std::vector<eng::SceneEntry> SceneListFor(const GameConfig& config);
std::unique_ptr<eng::Engine> MakeGameEngine(const GameConfig& config);

// Builds a scene file from anywhere on disk as the active scene, now. Its references
// resolve against the assets folder. It takes the index of the scene-list entry with
// the same file, if any, else -1. Throws eng::SceneLoadError.
void LoadSceneFileNow(eng::Engine& engine, const std::filesystem::path& file);

// The assets folder: "assets" beside the program or in a folder above it, else in the
// working folder or above. Empty when there is none.
std::filesystem::path FindAssetsDir(const std::filesystem::path& programDir, const std::filesystem::path& workDir);
// The folder of the running program (argv0 is the fallback where /proc is missing).
std::filesystem::path ProgramDir(const char* argv0);

}  // namespace tidy
