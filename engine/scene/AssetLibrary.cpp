/*
 * Turns JSON files under one folder into prefab templates and shared assets, and keeps each under
 * its checked path. Both loaders check the path, look in their cache, then take a guard, parse and
 * build, and store the result last. A load that throws therefore leaves no new entry, and a later
 * call tries again. They share one set of open files, so a loop that runs through both prefabs and
 * assets is caught too.
 */
#include "engine/scene/AssetLibrary.h"

#include "engine/scene/FileLoadContext.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneFileLoader.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
// Prefabs in prefabs in ... at most this many files deep, so loading them never
// recurses far.
constexpr size_t kMaxFilesOpen = 16;

constexpr const char* kStringTablePath = "text/en.json";

// Marks a file as being read for as long as the guard lives.
struct LoadingGuard {
  std::set<std::string>& loading;
  std::string path;
  LoadingGuard(std::set<std::string>& set, std::string p) : loading(set), path(std::move(p)) {
    // Counted before this file is added: 16 may be open at once, and the 17th throws.
    if (loading.size() >= kMaxFilesOpen)
      throw SceneLoadError("\"" + path + "\" is more than " + std::to_string(kMaxFilesOpen) +
                           " prefab and asset files inside each other");
    // Throwing from the constructor skips the destructor, so the entry stays with the outer guard
    // that added it.
    if (!loading.insert(path).second)
      throw SceneLoadError("\"" + path + "\" is already being loaded: the files refer to each other in a loop");
  }
  ~LoadingGuard() { loading.erase(path); }
};
}  // namespace

AssetLibrary::AssetLibrary(Engine& engine, fs::path assetsDir)
    : engine_(engine), dir_(std::move(assetsDir)), templates_(std::make_unique<Scene>(engine, "Templates", -1, false)) {
  if (!engine.Get<StringTable>())
    engine.Provide(std::make_shared<StringTable>(StringTable::FromFile(dir_ / kStringTablePath)));
}

const StringTable& AssetLibrary::strings() const {
  static const StringTable none;
  const StringTable* table = engine_.Get<StringTable>();
  return table ? *table : none;
}

AssetLibrary::~AssetLibrary() = default;

std::string AssetLibrary::CheckedPath(const std::string& path) {
  if (path.empty()) throw SceneLoadError("empty asset path");
  if (path.find('\0') != std::string::npos) throw SceneLoadError("asset path with a NUL character");
  fs::path p(path);
  if (p.has_root_path())
    throw SceneLoadError("asset path \"" + path + "\" is absolute; write it relative to the assets folder");
  fs::path plain = p.lexically_normal();
  if (plain.empty() || plain == ".") throw SceneLoadError("asset path \"" + path + "\" names the assets folder itself");
  // After normalizing, any ".." left over stands in front: "a/../../b" becomes "../b", while
  // "a/../b" is just "b". Looking at the first part is enough.
  if (*plain.begin() == "..") throw SceneLoadError("asset path \"" + path + "\" leaves the assets folder");
  return plain.generic_string();
}

std::string AssetLibrary::ShownName(const std::string& checkedPath) const { return (dir_ / checkedPath).string(); }

GameObject* AssetLibrary::Prefab(const std::string& path) {
  std::string key = CheckedPath(path);
  if (auto it = prefabs_.find(key); it != prefabs_.end() && it->second) return it->second.get();
  LoadingGuard guard(loading_, key);
  std::string shown = ShownName(key);
  Json root = ParseJsonText(ReadTextFile(dir_ / key, shown), shown);
  SceneFileLoader loader(*this, shown, key);
  GameObject* prefab = loader.BuildPrefab(root, *templates_);
  // Assigned rather than emplaced, because an entry whose Ref tested null above is still in the
  // map and must be replaced.
  prefabs_[key] = prefab;
  return prefab;
}

std::shared_ptr<void> AssetLibrary::Asset(const std::string& path, std::type_index type,
                                          const LoadContext::AssetMaker& make) {
  std::string key = CheckedPath(path);
  if (auto it = assets_.find(key); it != assets_.end()) {
    // A void pointer carries no type, so this stored one is what stops a caller from casting the
    // value to the wrong class.
    if (it->second.type != type)
      throw SceneLoadError("asset \"" + key + "\" is already in use as another kind of asset");
    return it->second.value;
  }
  LoadingGuard guard(loading_, key);
  std::string shown = ShownName(key);
  Json data = ParseJsonText(ReadTextFile(dir_ / key, shown), shown);
  FileLoadContext context(*this, shown);
  std::shared_ptr<void> asset = context.LoadAssetFile(data, make);
  assets_.emplace(key, CachedAsset{type, asset});
  return asset;
}

}  // namespace eng
