#include "engine/core/ObjectPool.h"

#include <algorithm>
#include <new>

namespace eng {

namespace {
constexpr std::size_t kFirstSlabBytes = 4 * 1024, kLargestSlabBytes = 4 * 1024 * 1024;
constexpr std::align_val_t kAlign{ObjectPool::kGrain};
}  // namespace

ObjectPool& ObjectPool::Shared() {
  static ObjectPool* pool = new ObjectPool;
  return *pool;
}

ObjectPool::~ObjectPool() {
  for (const Slab& s : slabs_) ::operator delete(s.begin, kAlign);
}

void* ObjectPool::Allocate(std::size_t size) {
  if (!kPooled) return ::operator new(size);
  if (size > kLargest) return ::operator new(size, kAlign);
  const std::size_t c = ClassOf(size);
  if (FreeSlot* f = free_[c]) {
    free_[c] = f->next;
    return f;
  }
  return NewSlot((c + 1) * kGrain);
}

void ObjectPool::Free(void* p, std::size_t size) noexcept {
  if (!kPooled) return ::operator delete(p);
  if (!p) return;
  if (size > kLargest) return ::operator delete(p, kAlign);
  const std::size_t c = ClassOf(size);
  free_[c] = new (p) FreeSlot{free_[c]};
}

// The next slot of the newest slab, whatever its size: an object and its components,
// made one after another, lie together. A first slab is small and each next one doubles.
void* ObjectPool::NewSlot(std::size_t slot) {
  if (next_ == nullptr || end_ - next_ < static_cast<std::ptrdiff_t>(slot)) {
    slabBytes_ = slabBytes_ == 0 ? kFirstSlabBytes : std::min(slabBytes_ * 2, kLargestSlabBytes);
    next_ = static_cast<char*>(::operator new(slabBytes_, kAlign));
    end_ = next_ + slabBytes_;
    slabs_.push_back({next_, slabBytes_});
  }
  void* p = next_;
  next_ += slot;
  return p;
}

bool ObjectPool::Owns(const void* p) const {
  const char* at = static_cast<const char*>(p);
  return std::any_of(slabs_.begin(), slabs_.end(),
                     [&](const Slab& s) { return at >= s.begin && at < s.begin + s.bytes; });
}

}  // namespace eng
