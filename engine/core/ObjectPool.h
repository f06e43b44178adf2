// Memory for the things a scene makes by the thousand: game objects and components.
//
//   static void* operator new(std::size_t n) { return ObjectPool::Shared().Allocate(n); }
//   static void operator delete(void* p, std::size_t n) { ObjectPool::Shared().Free(p, n); }
//
// Sizes are rounded up to 16 bytes and each size has its own slabs, so the objects of a
// kind made one after another lie one after another, and a frame that updates them
// streams through memory instead of hopping about the heap (the heap interleaves every
// object with its name, its lists and its neighbours' parts). A freed slot goes to the
// next object of its size. A size's slabs double from 4 KB to 128 KB and are kept until
// the pool goes; the shared pool never goes, since objects may outlive every static.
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
  static constexpr std::size_t kGrain = 16;      // slot sizes are multiples of this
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
  struct SizeClass {
    FreeSlot* free = nullptr;  // freed slots, last freed first
    char* next = nullptr;      // the unused rest of the newest slab
    char* end = nullptr;
    std::size_t slabBytes = 0;  // of the newest slab
  };
  struct Slab {
    char* begin;
    std::size_t bytes;
  };
  void* NewSlot(SizeClass& c, std::size_t slot);

  std::array<SizeClass, kLargest / kGrain> classes_{};
  std::vector<Slab> slabs_;
};

}  // namespace eng
