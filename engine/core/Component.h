// Base of every component.
//
// Life of a component, as the engine drives it:
//   Awake       once, when its object is first live (active in a live scene)
//   OnEnable    each time it becomes enabled and live
//   Start       once, before its first Update (frame step 3)
//   FixedUpdate each physics step; Update each frame; LateUpdate after routines;
//               PreRender after every LateUpdate, once the camera has moved for the
//               frame, before it is drawn (for what lays itself out on the screen)
//   OnDisable   when disabled, its object deactivated, or its scene unloaded; its
//               routines and event subscriptions end just before
//   OnDestroy   when removed
//   OnTriggerEnter / OnTriggerExit, from the physics step
//
// Override the hooks you need, as public members: the engine only calls Update,
// FixedUpdate, LateUpdate and PreRender on types that override them, so a component with no
// per-frame work costs nothing per frame.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Routine.h"

namespace eng {

class Collider;
class Engine;
struct Time;
class Random;
class Log;

enum Hook : uint8_t { kHookUpdate = 1, kHookFixedUpdate = 2, kHookLateUpdate = 4, kHookPreRender = 8 };

class Component {
 public:
  virtual ~Component() = default;
  // Pooled, so an object and its components lie together (see ObjectPool).
  static void* operator new(std::size_t size) { return ObjectPool::Shared().Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { ObjectPool::Shared().Free(p, size); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void PreRender() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  const std::string& name() const { return object_->name(); }
  bool CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }
  template <class T>
  T* GetComponent() const {
    return object_->GetComponent<T>();
  }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return running_; }
  bool started() const { return started_; }

  // Routines run on this component and end when it is disabled or removed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Subscribes one of this component's handlers to an event, for as long as it stays
  // enabled: its subscriptions end when it is disabled, as its routines do.
  //   Subscribe(EventManager::Success, &Hud::Success);  // in Start
  template <class E, class T, class... Args>
  void Subscribe(E& event, void (T::*handler)(Args...));
  // The same, unless this component holds that subscription already.
  template <class E, class T, class... Args>
  void SubscribeOnce(E& event, void (T::*handler)(Args...));
  // Runs call after all of the event's handlers, each time it is raised, for as long as
  // this component stays enabled: a moment's last word.
  template <class E, class F>
  void Listen(E& event, F call) {
    event.Listen(this, std::move(call));
    subscriptions_.push_back({&event, {}, [&event, this] { event.Unlisten(this); }});
  }

  Engine& engine() const;
  const Time& time() const;
  Random& random() const;
  Log& log() const;

  const std::shared_ptr<char>& LifetimeToken() const { return lifetime_.Token(); }
  const ComponentType* type() const { return type_; }
  std::string TypeName() const;

  // Level data the author should hear of, worded as the loader words its errors:
  //   Level4: object "Pads/Vacume", field "Vacume.spawner": no spawner in the scene; ...
  // An empty field speaks of the object as a whole. A warning when the component can live
  // with it, an error when it gives up its work.
  void WarnData(std::string_view field, std::string_view message) const;
  void ErrorData(std::string_view field, std::string_view message) const;

 private:
  std::string DataMessageFor(std::string_view field, std::string_view message) const;

  friend class GameObject;
  friend class Scene;
  GameObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool running_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  uint8_t hooks_ = 0;
  int updateSlot_[4] = {-1, -1, -1, -1};
  Lifetime lifetime_;
  struct Subscription {
    const void* event;
    std::string handler;
    std::function<void()> end;
  };
  std::vector<Subscription> subscriptions_;
  void EndSubscriptions();
  template <class M>
  static std::string HandlerKey(M handler) {
    std::string key(sizeof(M), '\0');
    std::memcpy(key.data(), &handler, sizeof(M));
    return key;
  }
};

template <class E, class T, class... Args>
void Component::Subscribe(E& event, void (T::*handler)(Args...)) {
  T* self = static_cast<T*>(this);
  event.Subscribe(self, handler);
  subscriptions_.push_back(
      {&event, HandlerKey(handler), [&event, self, handler] { event.Unsubscribe(self, handler); }});
}

template <class E, class T, class... Args>
void Component::SubscribeOnce(E& event, void (T::*handler)(Args...)) {
  const std::string key = HandlerKey(handler);
  for (const Subscription& s : subscriptions_)
    if (s.event == &event && s.handler == key) return;
  Subscribe(event, handler);
}

// A Ref to an interface that a component implements (found with GetComponent or
// FindObjectOfType, which also find interfaces): it reads as missing once that component
// is gone. A game folder reaches one above it this way, through an interface of its own.
template <class I>
Ref<I> InterfaceRef(I* target) {
  auto* c = dynamic_cast<Component*>(target);
  return c ? Ref<I>(target, c->LifetimeToken()) : Ref<I>();
}

// Which per-frame hooks T overrides, found at compile time.
template <class T>
constexpr uint8_t HooksOf() {
  uint8_t h = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::PreRender), void (Component::*)()>) h |= kHookPreRender;
  return h;
}

}  // namespace eng
