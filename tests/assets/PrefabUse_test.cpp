// Every prefab in the assets folder is used by a scene of the scene list, directly or
// through other prefabs: a prefab nothing loads is dead data that drifts from the
// objects the levels really use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/AssetLibrary.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneLoader.h"

namespace {
namespace fs = std::filesystem;

// Every {"prefab": path} in value: prefab instances and template fields alike.
void CollectPrefabPaths(const eng::Json& value, std::vector<std::string>& out) {
  if (value.is_object()) {
    auto prefab = value.find("prefab");
    if (prefab != value.end() && prefab->is_string()) out.push_back(eng::AssetLibrary::CheckedPath(*prefab));
    for (const auto& [key, child] : value.items()) CollectPrefabPaths(child, out);
  } else if (value.is_array()) {
    for (const auto& child : value) CollectPrefabPaths(child, out);
  }
}

eng::Json ReadJson(const fs::path& file) {
  return eng::ParseJsonText(eng::ReadTextFile(file, file.string()), file.string());
}

// The prefabs reached from the scenes of the list, following prefabs into prefabs.
std::set<std::string> UsedPrefabs(const fs::path& assets, const fs::path& sceneList) {
  std::vector<std::string> pending;
  for (const eng::SceneEntry& scene : eng::LoadSceneList(sceneList))
    CollectPrefabPaths(ReadJson(assets / scene.path), pending);
  std::set<std::string> used;
  while (!pending.empty()) {
    std::string path = pending.back();
    pending.pop_back();
    if (used.insert(path).second) CollectPrefabPaths(ReadJson(assets / path), pending);
  }
  return used;
}

// The prefab files under assets/prefabs that no scene of the list reaches.
std::vector<std::string> UnusedPrefabs(const fs::path& assets, const fs::path& sceneList) {
  const std::set<std::string> used = UsedPrefabs(assets, sceneList);
  std::vector<std::string> unused;
  for (const auto& entry : fs::recursive_directory_iterator(assets / "prefabs")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string path = fs::relative(entry.path(), assets).generic_string();
    if (!used.contains(path)) unused.push_back(path);
  }
  std::sort(unused.begin(), unused.end());
  return unused;
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(PrefabUse, EveryPrefabIsUsedByAShippedScene) {
  const std::vector<std::string> unused = UnusedPrefabs("assets", "assets/scenes.json");
  std::string list;
  for (const std::string& path : unused) list += "\n  " + path;
  EXPECT_TRUE(unused.empty()) << "prefabs no scene of assets/scenes.json uses:" << list;
}

TEST(PrefabUse, FollowsInstancesAndTemplateFieldsThroughPrefabs) {
  // A scene uses A as an instance; A names B as a template field; C is left over, and
  // D is used only by a scene that is not in the list.
  const fs::path dir = fs::path(::testing::TempDir()) / "prefab_use";
  fs::remove_all(dir);
  Write(dir / "scenes.json", R"({"scenes": [{"name": "One", "path": "scenes/One.json"}]})");
  Write(dir / "scenes/One.json", R"({"objects": [{"prefab": "prefabs/A.json", "name": "A"}]})");
  Write(dir / "scenes/Bench.json", R"({"objects": [{"prefab": "prefabs/sub/D.json"}]})");
  Write(dir / "prefabs/A.json",
        R"({"name": "A", "components": [{"type": "Spawner", "sample": {"prefab": "prefabs/./sub/B.json"}}]})");
  Write(dir / "prefabs/sub/B.json", R"({"name": "B", "children": [{"prefab": "prefabs/A.json"}]})");
  Write(dir / "prefabs/C.json", R"({"name": "C"})");
  Write(dir / "prefabs/sub/D.json", R"({"name": "D"})");

  EXPECT_EQ(UnusedPrefabs(dir, dir / "scenes.json"),
            (std::vector<std::string>{"prefabs/C.json", "prefabs/sub/D.json"}));
}

}  // namespace
