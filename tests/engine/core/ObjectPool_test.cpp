// The pool behind game objects and components: slots of a size never overlap and keep
// the heap's alignment, come one after another while nothing is freed (what makes a
// frame's walk over them stream), and a freed slot serves the next object of its size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"

using namespace eng;

namespace {

struct Block {
  void* p;
  std::size_t size;
  unsigned char fill;
};

bool Intact(const Block& b) {
  const auto* bytes = static_cast<const unsigned char*>(b.p);
  for (std::size_t i = 0; i < b.size; ++i)
    if (bytes[i] != b.fill) return false;
  return true;
}

// How many of the steps from one address to the next are exactly one slot of size.
template <class List>
int StepsOfOneSlot(const List& list, std::size_t size) {
  const std::size_t slot = (size + ObjectPool::kGrain - 1) / ObjectPool::kGrain * ObjectPool::kGrain;
  int steps = 0;
  for (std::size_t i = 1; i < list.size(); ++i)
    if (reinterpret_cast<const char*>(list[i]) - reinterpret_cast<const char*>(list[i - 1]) ==
        static_cast<std::ptrdiff_t>(slot))
      ++steps;
  return steps;
}

struct Spinner : Component {
  float angle = 0;
};

}  // namespace

TEST(ObjectPool, SlotsOfEverySizeHoldTheirBytesAndAlignment) {
  ObjectPool pool;
  // Both sides of each rounding step and of the largest pooled size.
  const std::size_t sizes[] = {1, 15, 16, 17, 100, 1023, 1024, 1025, 5000};
  std::vector<Block> live;
  unsigned char fill = 1;
  for (int round = 0; round < 300; ++round)
    for (std::size_t size : sizes) {
      void* p = pool.Allocate(size);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % ObjectPool::kGrain, 0u) << size;
      std::memset(p, fill, size);
      live.push_back({p, size, fill++});
    }
  // Free every third and make as many again: reused slots must not spill into neighbours.
  for (std::size_t i = 0; i < live.size(); i += 3) {
    pool.Free(live[i].p, live[i].size);
    live[i].p = pool.Allocate(live[i].size);
    live[i].fill = fill++;
    std::memset(live[i].p, live[i].fill, live[i].size);
  }
  for (const Block& b : live) EXPECT_TRUE(Intact(b)) << b.size;
  for (const Block& b : live) pool.Free(b.p, b.size);
}

TEST(ObjectPool, SlotsComeInARowAndAFreedOneComesBackFirst) {
  if (!ObjectPool::kPooled) GTEST_SKIP() << "the heap serves every object under AddressSanitizer";
  ObjectPool pool;
  // Two sizes in turn, as a spawner makes objects and their components: each still lies
  // in a row, but for the steps to a fresh slab.
  std::vector<void*> objects, parts;
  for (int i = 0; i < 200; ++i) {
    objects.push_back(pool.Allocate(sizeof(GameObject)));
    parts.push_back(pool.Allocate(40));
  }
  EXPECT_GE(StepsOfOneSlot(objects, sizeof(GameObject)), 192);
  EXPECT_GE(StepsOfOneSlot(parts, 40), 196);
  for (void* p : objects) EXPECT_TRUE(pool.Owns(p));
  pool.Free(objects[10], sizeof(GameObject));
  pool.Free(objects[20], sizeof(GameObject));
  EXPECT_EQ(pool.Allocate(sizeof(GameObject)), objects[20]);
  EXPECT_EQ(pool.Allocate(sizeof(GameObject)), objects[10]);
  EXPECT_NE(pool.Allocate(sizeof(GameObject)), objects[10]);
}

TEST(ObjectPool, GameObjectsAndComponentsComeFromTheSharedPool) {
  if (!ObjectPool::kPooled) GTEST_SKIP() << "the heap serves every object under AddressSanitizer";
  Engine engine;
  GameObject* o = engine.activeScene().CreateObject("Piece");
  Spinner* s = o->AddComponent<Spinner>();
  EXPECT_TRUE(ObjectPool::Shared().Owns(o));
  EXPECT_TRUE(ObjectPool::Shared().Owns(s));
  int onTheStack = 0;
  EXPECT_FALSE(ObjectPool::Shared().Owns(&onTheStack));
}
