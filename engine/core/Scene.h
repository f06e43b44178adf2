// A scene: the objects of one level (or of the start-up scene), in hierarchy order.
//
// A live scene runs its components' lives. A scene that is not live (the prefab
// library) only stores objects to copy.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex, bool live);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool live() const { return live_ && !building_; }

  // A new empty object; live at once if the scene is.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A deep copy of original (from any scene) with its components and field values.
  // References inside the copied subtree point into the copy; others stay.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // Removal happens at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  const std::vector<Transform*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }

  // Lookups over active objects in hierarchy order, unless includeInactive.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view path) const;  // "Root/Child/Leaf"
  template <class F>
  void ForEachObject(F&& f, bool includeInactive = false) const;

  // --- driven by the engine ---
  // Objects built while the scene is building get their lives when it ends.
  void BeginBuilding() { ++building_; }
  void EndBuilding();
  void SetLive(bool live);
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void RunPreRenders();
  void FlushDestroyed();
  void Unload();  // disables every component, then removes everything
  GameObject* Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);
  void MoveTo(GameObject* root, Scene& dest);  // keeps components running
  void MoveAllTo(Scene& dest);                 // every root, in order

  // --- driven by GameObject and Component ---
  void Activated(GameObject& object);    // became active in hierarchy
  void Deactivated(GameObject& object);  // stopped being active in hierarchy
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void ComponentAdded(Component& c);
  void AddRoot(Transform* t, int index = -1);
  void RemoveRoot(Transform* t);

 private:
  template <class F>
  static void Walk(Transform* t, F& f, bool includeInactive);
  void RemoveNow(GameObject* object);
  void MoveSubtree(GameObject* root, Scene& dest);
  void Register(Component& c);
  void Unregister(Component& c);
  void CompactLists();

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  bool live_;
  int building_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> updateLists_[4];
  int holes_[4] = {0, 0, 0, 0};
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  std::vector<GameObject*> built_;
};

template <class F>
void Scene::Walk(Transform* t, F& f, bool includeInactive) {
  GameObject& o = t->gameObject();
  if (!includeInactive && !o.activeSelf()) return;
  f(o);
  for (size_t i = 0; i < t->children().size(); ++i) Walk(t->children()[i], f, includeInactive);
}

template <class F>
void Scene::ForEachObject(F&& f, bool includeInactive) const {
  for (size_t i = 0; i < roots_.size(); ++i) Walk(roots_[i], f, includeInactive);
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  ForEachObject(
      [&](GameObject& o) {
        if (found || o.destroyed()) return;
        for (auto& c : o.components())
          if (auto* t = ComponentCast<T>(c.get()); t && (includeInactive || c->enabled())) {
            found = t;
            return;
          }
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachObject(
      [&](GameObject& o) {
        if (o.destroyed()) return;
        for (auto& c : o.components())
          if (auto* t = ComponentCast<T>(c.get()); t && (includeInactive || c->enabled())) out.push_back(t);
      },
      includeInactive);
  return out;
}

}  // namespace eng
