// Memory for the things a scene makes by the thousand: game objects and components.
//
//   static void* operator new(std::size_t n) { return ObjectPool::Shared().Allocate(n); }
//   static void operator delete(void* p, std::size_t n) { ObjectPool::Shared().Free(p, n); }
//
// Objects made one after another lie one after another, whatever their sizes, so an
// object and its components sit together and a frame that updates them streams through
// memory instead of hopping about the heap (which puts every object's names, lists and
// tokens in between). Sizes are rounded up to kGrain; a freed slot goes to the next
// object of its size. Slabs double from 4 KB to 4 MB and are kept until the pool goes;
// the shared pool never goes, since objects may outlive every static.
//
// Single-threaded, like the scene. Under AddressSanitizer everything goes to the heap,
// so use after free is still caught.
#pragma once
#include <array>
#include <cstddef>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TIDY_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIDY_POOL_OFF 1
#endif
#endif

namespace eng {

class ObjectPool {
 public:
  // Slot sizes are multiples of this: a cache line where pointers take 8 bytes, so an
  // object spans no more lines than it must; 16 bytes in the browser's 32-bit memory,
  // where objects are about half the size and packing them closer measured faster.
  static constexpr std::size_t kGrain = sizeof(void*) == 8 ? 64 : 16;
  static constexpr std::size_t kLargest = 1024;  // bigger objects go to the heap
#ifdef TIDY_POOL_OFF
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;  // false: every call goes to the heap
#endif

  // The pool behind GameObject and Component.
  static ObjectPool& Shared();

  ObjectPool() = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  ~ObjectPool();

  void* Allocate(std::size_t size);
  // size: what Allocate was given.
  void Free(void* p, std::size_t size) noexcept;
  // Whether p lies in one of this pool's slabs.
  bool Owns(const void* p) const;

 private:
  struct FreeSlot {
    FreeSlot* next;
  };
  struct Slab {
    char* begin;
    std::size_t bytes;
  };
  // Which list of freed slots a size takes; its slots are (class + 1) * kGrain bytes.
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
  void* NewSlot(std::size_t slot);

  std::array<FreeSlot*, kLargest / kGrain> free_{};  // per class, last freed first
  char* next_ = nullptr;                             // the unused rest of the newest slab
  char* end_ = nullptr;
  std::size_t slabBytes_ = 0;  // of the newest slab
  std::vector<Slab> slabs_;
};

}  // namespace eng
