// The pool behind game objects and components: slots never overlap and keep their
// alignment, come one after another whatever their sizes while nothing is freed (what
// makes a frame's walk over objects and their components stream), and a freed slot
// serves the next object of its size.
#include "engine/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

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

std::size_t Slot(std::size_t size) { return (size + ObjectPool::kGrain - 1) / ObjectPool::kGrain * ObjectPool::kGrain; }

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
  // Two sizes in turn, as a spawner makes objects and their components: each part lies
  // just past its object, and the next object just past the part, but for the steps to
  // a fresh slab.
  const std::size_t objectSlot = Slot(sizeof(GameObject)), partSlot = Slot(40);
  std::vector<char*> objects, parts;
  for (int i = 0; i < 200; ++i) {
    objects.push_back(static_cast<char*>(pool.Allocate(sizeof(GameObject))));
    parts.push_back(static_cast<char*>(pool.Allocate(40)));
  }
  int together = 0;
  for (size_t i = 0; i + 1 < objects.size(); ++i)
    together += parts[i] == objects[i] + objectSlot && objects[i + 1] == parts[i] + partSlot;
  EXPECT_GE(together, 190);
  for (void* p : objects) EXPECT_TRUE(pool.Owns(p));
  pool.Free(objects[10], sizeof(GameObject));
  pool.Free(objects[20], sizeof(GameObject));
  pool.Free(parts[30], 40);
  EXPECT_EQ(pool.Allocate(sizeof(GameObject)), objects[20]);
  EXPECT_EQ(pool.Allocate(40), parts[30]);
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
