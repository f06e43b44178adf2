// Weak handles to scene objects and components.
//
// A Ref never dangles: once its target is removed (at the end of the frame) or its scene
// unloaded, get() returns nullptr and the Ref reads as missing.
#pragma once
#include <memory>

namespace eng {

// Every object and component owns one of these; Refs watch it.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  const std::shared_ptr<char>& Token() const { return token_; }
  void End() { token_.reset(); }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) alive_ = target->LifetimeToken();
  }
  // A target that is not itself a component (an interface one implements), watched by
  // the lifetime of the component that implements it.
  Ref(T* target, const std::shared_ptr<char>& alive) : ptr_(target), alive_(alive) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return ptr_ && !alive_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> alive_;
};

}  // namespace eng
