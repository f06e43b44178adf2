#include "engine/core/ObjectPool.h"

#include <new>

namespace eng {

namespace {

constexpr std::size_t kClasses = ObjectPool::kLargest / ObjectPool::kGrain;
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::align_val_t kAlign{ObjectPool::kGrain};

struct FreeSlot {
  FreeSlot* next;
};

struct SizeClass {
  FreeSlot* free = nullptr;  // freed slots, last freed first
  char* next = nullptr;      // the unused rest of the newest slab
  char* end = nullptr;
};

// Never destroyed: objects may outlive every other static.
SizeClass* Classes() {
  static SizeClass* classes = new SizeClass[kClasses];
  return classes;
}

}  // namespace

#ifdef TIDY_POOL_OFF
void* ObjectPool::Allocate(std::size_t size) { return ::operator new(size); }
void ObjectPool::Free(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
void* ObjectPool::Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size, kAlign);
  const std::size_t index = (size - 1) / kGrain, slot = (index + 1) * kGrain;
  SizeClass& c = Classes()[index];
  if (FreeSlot* f = c.free) {
    c.free = f->next;
    return f;
  }
  if (c.next == nullptr || c.end - c.next < static_cast<std::ptrdiff_t>(slot)) {
    c.next = static_cast<char*>(::operator new(kSlabBytes, kAlign));
    c.end = c.next + kSlabBytes / slot * slot;
  }
  void* p = c.next;
  c.next += slot;
  return p;
}

void ObjectPool::Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator delete(p, kAlign);
  SizeClass& c = Classes()[(size - 1) / kGrain];
  c.free = new (p) FreeSlot{c.free};
}
#endif

}  // namespace eng
