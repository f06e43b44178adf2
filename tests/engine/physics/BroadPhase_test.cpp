// The grid: what a query or a ray visits as entries come, move, grow and go.
#include "engine/physics/BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using eng::Bounds;
using eng::BroadPhase;
using eng::Vec3;

std::vector<uint32_t> Found(BroadPhase& grid, const Bounds& area) {
  std::vector<uint32_t> ids;
  grid.Query(area, [&](uint32_t id) { ids.push_back(id); });
  std::sort(ids.begin(), ids.end());
  return ids;
}

Bounds Around(Vec3 c, float half) { return {c - Vec3(half), c + Vec3(half)}; }

TEST(BroadPhase, QueriesFollowInsertUpdateAndRemove) {
  BroadPhase grid;
  grid.Insert(0, Around(Vec3(0), 0.5f));
  grid.Insert(1, Around(Vec3(10, 0, 0), 0.5f));
  grid.Insert(2, {Vec3(-500, -1, -500), Vec3(500, 0, 500)});  // the ground: too big for cells
  grid.Insert(3, Around(Vec3(2.3f, 0, 0), 2.5f));             // spans several cells, found once
  EXPECT_EQ(Found(grid, Around(Vec3(0), 0.1f)), (std::vector<uint32_t>{0, 2, 3}));
  EXPECT_EQ(Found(grid, Around(Vec3(10, 5, 0), 0.1f)), (std::vector<uint32_t>{}));
  // Growing inside the same cells, and moving far away.
  grid.Update(1, Around(Vec3(10, 0, 0), 0.95f));
  EXPECT_EQ(Found(grid, Around(Vec3(10.9f, 0.9f, 0), 0.01f)), (std::vector<uint32_t>{1}));
  grid.Update(0, Around(Vec3(-40, 0, 30), 0.5f));
  EXPECT_EQ(Found(grid, Around(Vec3(0), 0.1f)), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(Found(grid, Around(Vec3(-40, 0, 30), 0.1f)), (std::vector<uint32_t>{0, 2}));
  grid.Remove(2);
  grid.Remove(3);
  EXPECT_EQ(Found(grid, Around(Vec3(0), 0.1f)), (std::vector<uint32_t>{}));
  EXPECT_FALSE(grid.Contains(3));
  // A query too big for the cells still finds everything in it.
  EXPECT_EQ(Found(grid, Around(Vec3(0), 200)), (std::vector<uint32_t>{0, 1}));
}

TEST(BroadPhase, RayVisitsCellsNearestFirstAndStopsPastTheBestHit) {
  BroadPhase grid;
  for (uint32_t i = 0; i < 10; ++i) grid.Insert(i, Around(Vec3(5.0f + i * 10, 0, 0), 0.5f));
  grid.Insert(10, Around(Vec3(-20, 0, 0), 0.5f));  // behind the origin
  std::vector<uint32_t> visited;
  grid.Raycast(Vec3(0), Vec3(1, 0, 0), 1000, [&](uint32_t id) {
    visited.push_back(id);
    return id == 2 ? 24.5f : 1000.0f;  // the third box is hit
  });
  EXPECT_EQ(visited, (std::vector<uint32_t>{0, 1, 2})) << "nothing beyond the hit, nothing behind";
  visited.clear();
  grid.Raycast(Vec3(0, 0, 50), Vec3(0, 0, -1), 1000, [&](uint32_t id) {
    visited.push_back(id);
    return 1000.0f;
  });
  EXPECT_TRUE(visited.empty()) << "a ray that passes beside every entry";
}

}  // namespace
