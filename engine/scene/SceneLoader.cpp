/*
 * Reads scene files and the scene list, and raises bad data as SceneLoadError. A scene goes from
 * path to text to Json to a SceneFileLoader made for that one file. The list becomes SceneEntry
 * values, and the builder given to the engine resolves an entry's path through the asset library,
 * then takes the same route as any scene file.
 */
#include "engine/scene/SceneLoader.h"

#include <set>

#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneFileLoader.h"

namespace eng {

void LoadSceneFile(Scene& scene, const std::filesystem::path& file, AssetLibrary& assets) {
  std::string shown = file.string();
  LoadSceneText(scene, ReadTextFile(file, shown), shown, assets);
}

void LoadSceneText(Scene& scene, const std::string& text, const std::string& fileName, AssetLibrary& assets) {
  Json file = ParseJsonText(text, fileName);
  SceneFileLoader loader(assets, fileName);
  loader.BuildScene(file, scene);
}

namespace {
std::string ListText(const Json& entry, const char* key, const std::string& shown, const std::string& field) {
  if (!entry.contains(key) || !entry[key].is_string())
    throw LoadErrorAt(shown, {}, field + "." + key, "expected a text");
  return entry[key].get<std::string>();
}

SceneEntry ListEntry(const Json& entry, const std::string& shown, const std::string& field) {
  if (!entry.is_object()) throw LoadErrorAt(shown, {}, field, "expected {\"name\": ..., \"path\": ...}");
  for (auto& [key, value] : entry.items())
    if (key != "name" && key != "path") throw LoadErrorAt(shown, {}, field + "." + key, "unknown key");
  // Braced initialisers run left to right, so a bad name is reported before a bad path.
  SceneEntry out{ListText(entry, "name", shown, field), ListText(entry, "path", shown, field)};
  try {
    // Called for its exception alone; the entry keeps the path as written, and FileOf resolves it
    // when the scene loads.
    AssetLibrary::CheckedPath(out.path);
  } catch (const SceneLoadError& e) {
    throw LoadErrorAt(shown, {}, field + ".path", e.what());
  }
  return out;
}
}  // namespace

std::vector<SceneEntry> LoadSceneList(const std::filesystem::path& file) {
  std::string shown = file.string();
  Json list = ParseJsonText(ReadTextFile(file, shown), shown);
  if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array())
    throw LoadErrorAt(shown, {}, {}, "expected {\"scenes\": [{\"name\": ..., \"path\": ...}, ...]}");
  std::vector<SceneEntry> scenes;
  std::set<std::string> names;
  for (size_t i = 0; i < list["scenes"].size(); ++i) {
    std::string field = "scenes[" + std::to_string(i) + "]";
    scenes.push_back(ListEntry(list["scenes"][i], shown, field));
    // A repeat of an earlier name in the third entry is reported at scenes[2].name, as indices
    // start at 0.
    if (!names.insert(scenes.back().name).second)
      throw LoadErrorAt(shown, {}, field + ".name", "\"" + scenes.back().name + "\" is listed twice");
  }
  if (scenes.empty()) throw LoadErrorAt(shown, {}, "scenes", "the list has no scenes; scene 0 is the start-up scene");
  return scenes;
}

void InstallSceneBuilder(Engine& engine, AssetLibrary& assets) {
  engine.SetSceneBuilder([&assets](Scene& scene, const SceneEntry& entry) {
    std::filesystem::path file;
    try {
      file = assets.FileOf(entry.path);
    } catch (const SceneLoadError& e) {
      // Adds the entry's name to a path error. LoadSceneFile stays outside the try, so its errors
      // pass through unchanged.
      throw SceneLoadError("scene \"" + entry.name + "\": " + e.what());
    }
    LoadSceneFile(scene, file, assets);
  });
}

}  // namespace eng
