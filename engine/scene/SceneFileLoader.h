// Builds the objects of one scene or prefab file.
//
// Everything is built in a scene of its own that is never live; only when the whole
// file is built and its references resolved do the roots move into the target scene.
// So an error leaves the target as it was, and no component runs before the file is
// complete.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/scene/FileLoadContext.h"

namespace eng {

class SceneFileLoader : public FileLoadContext {
 public:
  // prefabPath: the checked path of a prefab file (so it may refer to itself); empty
  // for a scene file.
  SceneFileLoader(AssetLibrary& assets, std::string shownName, std::string prefabPath = {});

  // {"objects": [...]}: builds every object into target.
  void BuildScene(const Json& file, Scene& target);
  // One object, the prefab's root: builds it into target and returns it.
  GameObject* BuildPrefab(const Json& root, Scene& target);

  GameObject* ResolveObject(const Json& ref) override;

 private:
  bool isPrefab() const { return !prefabPath_.empty(); }
  void MoveInto(Scene& target);
  void CheckWorldPlacement();
  void CheckRoom(const Transform* parent, int levels, size_t count);
  std::string PathOfObject(const GameObject& o) const;
  std::string PathOf(const std::string& parentPath, Transform* parent, const std::string& name) const;
  GameObject* FindByPath(const std::string& path) const;

  GameObject* BuildAny(const Json& j, Transform* parent, const std::string& parentPath);
  GameObject* BuildPlain(const Json& j, Transform* parent, const std::string& parentPath);
  GameObject* BuildInstance(const Json& j, Transform* parent, const std::string& parentPath);
  void LoadObjectKeys(GameObject& o, const Json& j, const std::string& path);
  void LoadTransform(Transform& t, const Json& j);
  void LoadComponents(GameObject& o, const Json& list);
  void LoadComponentFields(Component& c, const Json& fields);
  void LoadChildren(GameObject& o, const Json& list, const std::string& path);
  void LoadOverrides(GameObject& instance, const Json& overrides, const std::string& path);
  void CheckKeys(const Json& j, std::initializer_list<const char*> allowed);
  std::string ReadText(const Json& j, const char* key, std::string fallback);
  void At(std::string object, std::string field = {});

  std::string prefabPath_;
  Scene staging_;
  std::vector<GameObject*> roots_;
};

}  // namespace eng
