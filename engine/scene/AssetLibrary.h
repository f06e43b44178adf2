// The assets folder: prefabs, kept as templates in a scene that is never live, shared
// assets (the settings asset, curves, gradients), each loaded once per path, and the
// string table (text/en.json), which the library lends the engine when it has none, so
// code and level data read the same texts.
//
// Paths are relative to the assets folder, written with "/". A level file is outside
// input, so a path that is absolute or climbs out of the folder with ".." is an error
// (checked on the text of the path; links inside the folder are followed as they are).
#pragma once
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/StringTable.h"

namespace eng {

class AssetLibrary {
 public:
  AssetLibrary(Engine& engine, std::filesystem::path assetsDir);
  ~AssetLibrary();
  AssetLibrary(const AssetLibrary&) = delete;
  AssetLibrary& operator=(const AssetLibrary&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  Engine& engine() { return engine_; }
  Scene& templates() { return *templates_; }
  // The engine's string table (a language chosen later replaces it there).
  const StringTable& strings() const;

  // The path made plain ("prefabs/./Piece.json" -> "prefabs/Piece.json"), or
  // SceneLoadError if it is empty, absolute or leaves the assets folder.
  static std::string CheckedPath(const std::string& path);
  std::filesystem::path FileOf(const std::string& path) const { return dir_ / CheckedPath(path); }
  // How messages name the file of a checked path.
  std::string ShownName(const std::string& checkedPath) const;

  // The template root of a prefab file, loaded on first use. SceneLoadError for a
  // bad path, a missing or bad file, or prefabs that contain each other.
  GameObject* Prefab(const std::string& path);
  // A shared asset of the given type, made from its file by make on first use.
  std::shared_ptr<void> Asset(const std::string& path, std::type_index type, const LoadContext::AssetMaker& make);

 private:
  struct CachedAsset {
    std::type_index type;
    std::shared_ptr<void> value;
  };

  Engine& engine_;
  std::filesystem::path dir_;
  std::unique_ptr<Scene> templates_;
  std::unordered_map<std::string, Ref<GameObject>> prefabs_;
  std::unordered_map<std::string, CachedAsset> assets_;
  std::set<std::string> loading_;  // prefabs and assets being read, to catch loops
};

}  // namespace eng
