/*
 * Wires an engine for the game from a GameConfig and finds the assets folder it reads. SetUpGame
 * registers the component types and services first, then adds the asset library, language, scene
 * list and scene builder. LoadSceneFileNow relies on that, as it takes the asset library from the
 * engine.
 */
#include "apps/tidyisles/GameSetup.h"

#include <system_error>

#include "engine/anim/AnimModule.h"
#include "engine/audio/Audio.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/prefs/FilePrefs.h"
#include "engine/prefs/PrefsReportStore.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiModule.h"
#include "game/Game.h"
#include "game/core/Language.h"

namespace tidy {

namespace fs = std::filesystem;

namespace {

void RegisterComponents(eng::ComponentRegistry& registry) {
  eng::RegisterPhysicsComponents(registry);
  eng::RegisterRenderComponents(registry);
  eng::RegisterAnimComponents(registry);
  eng::RegisterUiComponents(registry);
  game::RegisterGameComponents(registry);
}

// Prefs come from the first source that is set: the config's own object, then its file, then
// memory, where nothing reaches the disk.
void InstallServices(eng::Engine& engine, const GameConfig& config) {
  engine.Provide(std::make_shared<eng::PlatformInfo>(config.platform));
  if (config.prefs)
    engine.Provide<eng::Prefs>(config.prefs);
  else if (config.prefsFile.empty())
    engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
  else
    engine.Provide<eng::Prefs>(std::make_shared<eng::FilePrefs>(config.prefsFile, engine.log()));
  // The platform's own outputs (rumble, the browser's vibration, its sound) stay.
  if (config.haptics)
    engine.Provide<eng::HapticsOutput>(config.haptics);
  else if (!engine.Get<eng::HapticsOutput>())
    engine.Provide<eng::HapticsOutput>(std::make_shared<eng::HapticsRecorder>());
  // Audio the platform has already provided wins, and config.audioSink is then unused.
  if (!engine.Get<eng::Audio>()) engine.Provide(std::make_shared<eng::Audio>(engine, config.audioSink));
  engine.Provide<eng::ReportStore>(config.reports ? config.reports : std::make_shared<eng::PrefsReportStore>(engine));
  eng::InstallPhysics(engine);
  eng::InstallRender(engine);
  eng::InstallAnim(engine);
  eng::InstallUi(engine);
}

// A folder merely named assets is not enough; it must hold scenes.json or one of the known
// subfolders. The error codes make an unreadable folder count as no instead of throwing.
bool IsAssetsDir(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  if (fs::exists(dir / "scenes.json", ec)) return true;
  for (const char* sub : {"scenes", "prefabs", "samples"})
    if (fs::is_directory(dir / sub, ec)) return true;
  return false;
}

fs::path FindAssetsAbove(fs::path dir) {
  // From /a/b/c this tries /a/b/c/assets, /a/b/assets, /a/assets and /assets, then stops because
  // the root is its own parent. A relative path ends when its parent is empty, and at most 8
  // folders are tried.
  for (int depth = 0; depth < 8 && !dir.empty(); ++depth) {
    if (IsAssetsDir(dir / "assets")) return dir / "assets";
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return {};
}

// Compares the files themselves, so different spellings of one path match; a missing file gives
// false.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

}  // namespace

std::vector<eng::SceneEntry> SceneListFor(const GameConfig& config) {
  fs::path list = config.sceneList;
  // Only the default list may be absent; one named in the config goes to the loader unchecked.
  if (list.empty()) {
    list = config.assetsDir / "scenes.json";
    std::error_code ec;
    if (!fs::exists(list, ec)) return {};  // a scene file can still be run
  }
  return eng::LoadSceneList(list);
}

void SetUpGame(eng::Engine& engine, const GameConfig& config) {
  engine.random().Seed(config.seed);
  engine.screen().width = config.screen.width;
  engine.screen().height = config.screen.height;
  RegisterComponents(engine.registry());
  InstallServices(engine, config);
  auto& assets = engine.Provide(std::make_shared<eng::AssetLibrary>(engine, config.assetsDir));
  game::UseChosenLanguage(engine);
  engine.SetSceneList(SceneListFor(config));
  eng::InstallSceneBuilder(engine, assets);
}

std::unique_ptr<eng::Engine> MakeGameEngine(const GameConfig& config) {
  auto engine = std::make_unique<eng::Engine>();
  SetUpGame(*engine, config);
  return engine;
}

void LoadSceneFileNow(eng::Engine& engine, const fs::path& file) {
  auto* assets = engine.Get<eng::AssetLibrary>();
  if (!assets) throw eng::SceneLoadError(file.string() + ": the engine has no asset library (SetUpGame not run)");
  // A file found in the scene list takes its name and index from there. Any other keeps -1 and is
  // named after its stem, so Beach.json becomes Beach.
  int index = -1;
  for (int i = 0; i < engine.sceneCount() && index < 0; ++i)
    if (SameFile(assets->dir() / engine.sceneList()[i].path, file)) index = i;
  const std::string name = index >= 0 ? engine.sceneList()[index].name : file.stem().string();
  eng::Scene& scene = engine.NewScene(name, index);
  scene.BeginBuilding();
  eng::LoadSceneFile(scene, file, *assets);
  scene.EndBuilding();
}

fs::path FindAssetsDir(const fs::path& programDir, const fs::path& workDir) {
  // The program's folder wins over the working folder; the result is empty when neither search
  // finds assets.
  if (fs::path found = FindAssetsAbove(programDir); !found.empty()) return found;
  return FindAssetsAbove(workDir);
}

fs::path ProgramDir(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Where the link cannot be read, argv0 is resolved against the working folder. With no argv0
  // either, the path stays empty and FindAssetsAbove finds nothing.
  if (ec && argv0) exe = fs::absolute(argv0, ec);
  return exe.parent_path();
}

}  // namespace tidy
