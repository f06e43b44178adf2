// The pool behind game objects and components: slots of a size never overlap, keep the
// alignment the heap gives, come one after another while nothing is freed (what makes a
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

}  // namespace

TEST(ObjectPool, SlotsOfEverySizeHoldTheirBytesAndAlignment) {
  // Both sides of each rounding step and of the largest pooled size.
  const std::size_t sizes[] = {1, 15, 16, 17, 100, 1023, 1024, 1025, 5000};
  std::vector<Block> live;
  unsigned char fill = 1;
  for (int round = 0; round < 300; ++round)
    for (std::size_t size : sizes) {
      void* p = ObjectPool::Allocate(size);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % ObjectPool::kGrain, 0u) << size;
      std::memset(p, fill, size);
      live.push_back({p, size, fill++});
    }
  // Free every third and make as many again: reused slots must not spill into neighbours.
  std::vector<Block> kept;
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (i % 3 == 0) {
      ObjectPool::Free(live[i].p, live[i].size);
      void* p = ObjectPool::Allocate(live[i].size);
      std::memset(p, static_cast<unsigned char>(fill), live[i].size);
      kept.push_back({p, live[i].size, fill++});
    } else {
      kept.push_back(live[i]);
    }
  }
  for (const Block& b : kept) EXPECT_TRUE(Intact(b)) << b.size;
  for (const Block& b : kept) ObjectPool::Free(b.p, b.size);
}

TEST(ObjectPool, ObjectsMadeInARowLieInARowAndFreedSlotsComeBack) {
  if (!ObjectPool::kPooled) GTEST_SKIP() << "the heap serves every object under AddressSanitizer";
  struct Spinner : Component {
    float angle = 0;
  };
  Engine engine;
  Scene& scene = engine.activeScene();
  // Interleaved with objects, as a spawner makes them: each kind still lies in a row
  // (but for the odd step to a fresh slab).
  std::vector<GameObject*> objects;
  std::vector<Spinner*> spinners;
  for (int i = 0; i < 64; ++i) {
    objects.push_back(scene.CreateObject("Piece"));
    spinners.push_back(objects.back()->AddComponent<Spinner>());
  }
  auto inARow = [](const auto& list, std::size_t size) {
    const std::size_t slot = (size + ObjectPool::kGrain - 1) / ObjectPool::kGrain * ObjectPool::kGrain;
    int steps = 0;
    for (std::size_t i = 1; i < list.size(); ++i)
      if (reinterpret_cast<const char*>(list[i]) - reinterpret_cast<const char*>(list[i - 1]) ==
          static_cast<std::ptrdiff_t>(slot))
        ++steps;
    return steps;
  };
  EXPECT_GE(inARow(objects, sizeof(GameObject)), 60);
  EXPECT_GE(inARow(spinners, sizeof(Spinner)), 60);
  // A freed slot is the next one handed out at that size.
  void* freed = spinners[10];
  scene.Destroy(spinners[10]);
  scene.FlushDestroyed();
  EXPECT_EQ(static_cast<void*>(objects[10]->AddComponent<Spinner>()), freed);
}
