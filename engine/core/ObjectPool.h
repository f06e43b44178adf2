// Memory for the things a scene makes by the thousand: game objects and components.
//
//   static void* operator new(std::size_t n) { return ObjectPool::Allocate(n); }
//   static void operator delete(void* p, std::size_t n) { ObjectPool::Free(p, n); }
//
// Sizes are rounded up to 16 bytes and each size has its own slabs, so the objects of a
// kind made one after another lie one after another, and a frame that updates them
// streams through memory instead of hopping about the heap (the heap interleaves every
// object with its name, its lists and its neighbours' parts). A freed slot goes to the
// next object of its size. Slabs are kept for the life of the program.
//
// Single-threaded, like the scene. Under AddressSanitizer everything goes to the heap,
// so use after free is still caught.
#pragma once
#include <cstddef>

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
  // True when slots come from slabs (false under AddressSanitizer).
#ifdef TIDY_POOL_OFF
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif

  static void* Allocate(std::size_t size);
  // size: what Allocate was given.
  static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace eng
