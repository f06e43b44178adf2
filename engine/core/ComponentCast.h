// A component as one of its classes, or null: what the scene's searches and an object's
// GetComponent ask of every component they pass. dynamic_cast walks the class hierarchy
// and compares type names each time, while the answer for one concrete class never
// changes (a base lies at a fixed offset in its most-derived class), so it is kept, per
// concrete class, the first time the class is met.
#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace eng {

namespace detail {

// Concrete classes met, each with where its T lies, if it is one.
class CastTable {
 public:
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool is = false;
  };

  const Slot* Find(const std::type_info* type) const {
    for (size_t i = Hash(type);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (s.type == type) return &s;
      if (!s.type) return nullptr;
    }
  }
  void Add(const Slot& slot) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    Place(slot);
    ++used_;
  }

 private:
  size_t Hash(const std::type_info* type) const {
    return (reinterpret_cast<uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 40 & (slots_.size() - 1);
  }
  void Place(const Slot& slot) {
    size_t i = Hash(slot.type);
    while (slots_[i].type) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.type) Place(s);
  }

  std::vector<Slot> slots_ = std::vector<Slot>(32);
  size_t used_ = 0;
};

}  // namespace detail

template <class T, class C>
T* ComponentCast(C* component) {
  if (!component) return nullptr;
  thread_local detail::CastTable table;
  const std::type_info* type = &typeid(*component);
  char* at = reinterpret_cast<char*>(component);
  if (const detail::CastTable::Slot* s = table.Find(type))
    return s->is ? reinterpret_cast<T*>(at + s->offset) : nullptr;
  T* cast = dynamic_cast<T*>(component);
  table.Add({type, cast ? reinterpret_cast<char*>(cast) - at : 0, cast != nullptr});
  return cast;
}

}  // namespace eng
