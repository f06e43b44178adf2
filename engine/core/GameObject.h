// A scene object: name, tag, active flag, a transform and components.
//
// Objects live in a Scene. Prefab templates live in a scene that is never live, so
// their components are never created, started or updated; copies of them are.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {

class Component;
class Scene;
class Engine;
struct ComponentType;

class GameObject {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject();
  // Pooled, so objects made one after another lie together (see ObjectPool).
  static void* operator new(std::size_t size) { return ObjectPool::Shared().Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { ObjectPool::Shared().Free(p, size); }
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  bool destroyed() const { return destroyed_; }
  const std::shared_ptr<char>& LifetimeToken() const { return lifetime_.Token(); }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  Component* AddComponent(const ComponentType& type);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;
  Component* Attach(std::unique_ptr<Component> c, const ComponentType* type);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyed_ = false;
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  Lifetime lifetime_;
  size_t sceneIndex_ = 0;
};

}  // namespace eng

#include "engine/core/GameObject.inl"
