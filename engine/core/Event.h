// Typed events: an ordered list of (object, member operation) handlers.
//
//   Event<int> scored{"Scored"};
//   scored.Subscribe(this, &Hud::OnScored);    // appends; duplicates allowed
//   scored.Unsubscribe(this, &Hud::OnScored);  // removes the last equal entry
//   scored.Raise(5);                           // in subscription order
//
// A raise calls the handlers listed when it began, so handlers may subscribe or
// unsubscribe during it. A handler whose component has been removed is never called;
// Event::ReportLeaks (run after each scene unload) logs it as an error.
//
// Code that knows an event only by its name (sounds hooked to events that may not exist
// in every build) finds it with EventBase::Find and listens without the payload:
//
//   if (EventBase* e = EventBase::Find("UseBrick")) e->Listen(this, [this] { ... });
//   ...
//   e->Unlisten(this);
#pragma once
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Log;

// A number as a stream would write it by default (six significant digits for
// fractions), without pulling iostreams into every build.
template <class N>
std::string NumberText(N v) {
  if constexpr (std::is_floating_point_v<N>) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
  } else if constexpr (std::is_same_v<N, char> || std::is_same_v<N, signed char> || std::is_same_v<N, unsigned char>) {
    return std::string(1, static_cast<char>(v));
  } else {
    return std::to_string(v);
  }
}

// Payload text for traces: numbers, bools, vectors, named enums, objects by name. A
// pointer whose type has a TraceName(p) beside it (found by argument lookup) is named by
// that: the bus can name what it carries without seeing the type whole.
template <class T>
std::string TraceText(const T& v) {
  using D = std::remove_cvref_t<std::remove_pointer_t<T>>;
  if constexpr (std::is_same_v<T, bool>) {
    return v ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (requires { EnumNamesOf(v); }) {
      auto names = EnumNamesOf(v);
      auto i = static_cast<size_t>(v);
      if (i < names.size()) return names[i];
    }
    return std::to_string(static_cast<int>(v));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return NumberText(v);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    std::string s = "(";
    s.append(NumberText(v.x)).append(", ").append(NumberText(v.y)).append(", ").append(NumberText(v.z));
    return s.append(")");
  } else if constexpr (std::is_pointer_v<T> && requires { TraceName(v); }) {
    return TraceName(v);
  } else if constexpr (std::is_pointer_v<T> && requires(D * d) { d->name(); }) {
    return v ? v->name() : std::string("null");
  } else {
    return "?";
  }
}

class EventBase {
 public:
  explicit EventBase(std::string name);
  virtual ~EventBase();
  EventBase(const EventBase&) = delete;
  EventBase& operator=(const EventBase&) = delete;
  const std::string& name() const { return name_; }
  virtual size_t HandlerCount() const = 0;
  // Drops handlers whose owner is gone, logging each one; returns how many.
  virtual int DropLeaked(Log& log) = 0;
  // Over every event in the program.
  static int ReportLeaks(Log& log);
  // One sink sees every raise (the headless runner's --trace): event name, payload.
  using TraceSink = std::function<void(const std::string& event, const std::string& payload)>;
  static void SetTraceSink(TraceSink sink);
  static const TraceSink& traceSink();

  // The first event of the program with this name; null when there is none.
  static EventBase* Find(std::string_view name);
  // Listeners run after the handlers, in the order they were added.
  void Listen(const void* owner, std::function<void()> call) { listeners_.push_back({owner, std::move(call)}); }
  // Removes every listener of the owner.
  void Unlisten(const void* owner) {
    std::erase_if(listeners_, [owner](const Listener& l) { return l.owner == owner; });
  }
  size_t ListenerCount() const { return listeners_.size(); }

 protected:
  void CallListeners() {
    if (listeners_.empty()) return;
    auto snapshot = listeners_;
    for (auto& l : snapshot) l.call();
  }

 private:
  struct Listener {
    const void* owner;
    std::function<void()> call;
  };
  std::string name_;
  std::vector<Listener> listeners_;
};

template <class... Args>
class Event : public EventBase {
 public:
  explicit Event(std::string name = "Event") : EventBase(std::move(name)) {}

  template <class T>
  void Subscribe(T* object, void (T::*method)(Args...)) {
    Handler h;
    h.object = object;
    h.method = MethodKey(method);
    h.call = [object, method](Args... args) { (object->*method)(args...); };
    if constexpr (requires { object->LifetimeToken(); }) {
      h.alive = object->LifetimeToken();
      h.tracked = true;
      h.owner = object->TypeName() + " on " + object->name();
    }
    handlers_.push_back(std::move(h));
  }

  template <class T>
  void Unsubscribe(T* object, void (T::*method)(Args...)) {
    auto key = MethodKey(method);
    for (size_t i = handlers_.size(); i-- > 0;) {
      if (handlers_[i].object == object && handlers_[i].method == key) {
        handlers_.erase(handlers_.begin() + i);
        return;
      }
    }
  }

  void Raise(Args... args) {
    if (const auto& sink = traceSink()) {
      std::string payload;
      ((payload += (payload.empty() ? "" : ", ") + TraceText(args)), ...);
      sink(name(), payload);
    }
    if (!handlers_.empty()) {
      auto snapshot = handlers_;
      for (auto& h : snapshot) {
        if (h.tracked && h.alive.expired()) continue;
        h.call(args...);
      }
    }
    CallListeners();
  }

  void Clear() { handlers_.clear(); }
  size_t HandlerCount() const override { return handlers_.size(); }
  int DropLeaked(Log& log) override;

 private:
  struct Handler {
    const void* object = nullptr;
    std::string method;
    std::function<void(Args...)> call;
    std::weak_ptr<char> alive;
    bool tracked = false;
    std::string owner;
  };
  template <class M>
  static std::string MethodKey(M method) {
    std::string key(sizeof(M), '\0');
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }
  std::vector<Handler> handlers_;
};

void LogLeakedHandler(Log& log, const std::string& event, const std::string& owner);

template <class... Args>
int Event<Args...>::DropLeaked(Log& log) {
  int dropped = 0;
  std::erase_if(handlers_, [&](const Handler& h) {
    if (!h.tracked || !h.alive.expired()) return false;
    LogLeakedHandler(log, name(), h.owner);
    ++dropped;
    return true;
  });
  return dropped;
}

}  // namespace eng
