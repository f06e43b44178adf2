// What loading one file needs, whatever the file holds: messages that name the file,
// the object and the field; fixups that run once the file's objects exist; prefabs
// and assets from the library, with their errors reported at this file's place.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/scene/AssetLibrary.h"

namespace eng {

class FileLoadContext : public LoadContext {
 public:
  FileLoadContext(AssetLibrary& assets, std::string shownName) : assets_(assets), shownName_(std::move(shownName)) {}

  void DeferRaw(std::function<void()> fixup) override { deferred_.push_back(std::move(fixup)); }
  // Only {"prefab": ...}: asset files have no objects of their own to refer to.
  GameObject* ResolveObject(const Json& ref) override;
  std::shared_ptr<void> LoadAsset(const std::string& path, std::type_index type, const AssetMaker& make) override;
  [[noreturn]] void Fail(const std::string& message) final;
  std::string TextOf(const std::string& key) override;
  // A warning to the engine's log, in the error's words: file, object, field, message.
  void Warn(const std::string& message) final;

  // Loads a shared asset from its parsed file.
  std::shared_ptr<void> LoadAssetFile(const Json& data, const AssetMaker& make);

 protected:
  // Runs the fixups in order, including any they add.
  void RunDeferred();
  // The path of {"prefab": path}, checked.
  std::string PrefabPath(const Json& path);
  GameObject* Prefab(const std::string& checkedPath);
  // Runs f, a call into the library: its error (a path, or a file it loads) is
  // reported at this file's place.
  template <class F>
  auto FromLibrary(F&& f) -> decltype(f());
  // Runs f; any failure of the data that is not already a SceneLoadError becomes one
  // here, never a crash.
  template <class F>
  auto Guarded(F&& f) -> decltype(f());
  // A value in a message: its JSON, cut short.
  static std::string Brief(const Json& value);

  AssetLibrary& assets_;
  std::string shownName_;

 private:
  std::vector<std::function<void()>> deferred_;
};

template <class F>
auto FileLoadContext::FromLibrary(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const SceneLoadError& e) {
    Fail(e.what());
  }
}

template <class F>
auto FileLoadContext::Guarded(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const SceneLoadError&) {
    throw;
  } catch (const std::exception& e) {
    Fail(std::string("unreadable data (") + e.what() + ")");
  }
}

}  // namespace eng
