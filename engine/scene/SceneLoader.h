// Scene and prefab files (JSON) and the asset folder they refer to.
//
// A scene file lists objects with name, tag, active, transform, children and
// components; component fields go under the names their types declare. References:
// {"ref": "Path/In/File"} to an object of the same file, {"prefab": "prefabs/X.json"}
// to a template, a plain path string for assets such as the settings asset.
// Prefab instances: {"prefab": "prefabs/X.json", "name": ..., "transform": ...,
// "overrides": {"Child/Path": {"Component": {"field": value}}}}.
//
// Bad data throws SceneLoadError; its message names the file, the object's path and
// the field.
#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

struct SceneLoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The assets folder: prefabs (kept as templates in a scene that is never live) and
// shared assets, each loaded once.
class AssetLibrary {
 public:
  AssetLibrary(Engine& engine, std::filesystem::path assetsDir);
  ~AssetLibrary();
  const std::filesystem::path& dir() const { return dir_; }
  Engine& engine() { return engine_; }
  GameObject* Prefab(const std::string& path);  // relative to the assets folder
  std::shared_ptr<void> Asset(const std::string& path, std::type_index type, const LoadContext::AssetMaker& make,
                              LoadContext& from);
  Scene& templates() { return *templates_; }

 private:
  Engine& engine_;
  std::filesystem::path dir_;
  std::unique_ptr<Scene> templates_;
  std::unordered_map<std::string, GameObject*> prefabs_;
  std::unordered_map<std::string, std::shared_ptr<void>> assets_;
};

// Builds the objects of a scene file into scene (while it is building).
void LoadSceneFile(Scene& scene, const std::filesystem::path& file, AssetLibrary& assets);
// Parses a JSON text of a scene (tests); fileName is used in messages.
void LoadSceneText(Scene& scene, const std::string& text, const std::string& fileName, AssetLibrary& assets);
// {"scenes": [{"name": "Startup", "path": "scenes/Startup.json"}, ...]}
std::vector<SceneEntry> LoadSceneList(const std::filesystem::path& file);
// Makes engine.LoadScene build scenes from their files in the assets folder.
void InstallSceneBuilder(Engine& engine, AssetLibrary& assets);

}  // namespace eng
