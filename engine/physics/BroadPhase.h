// The broad phase: a hashed uniform grid of world bounds, so that a step or a query
// only looks at the entries near it. Entries too big for the grid (the ground) sit in a
// short list that every query visits. Cells are tall (levels spread out, not up), with
// a boundary well below the ground so that things lying on it share one layer.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/Bounds.h"

namespace eng {

class BroadPhase {
 public:
  explicit BroadPhase(Vec3 cellSize = Vec3(2, 8, 2), Vec3 origin = Vec3(0, -4, 0))
      : cellSize_(cellSize), inverseCell_(1.0f / cellSize), origin_(origin) {}

  void Insert(uint32_t id, const Bounds& bounds);
  void Update(uint32_t id, const Bounds& bounds);  // re-files it only when its cells change
  void Remove(uint32_t id);
  bool Contains(uint32_t id) const { return id < entries_.size() && entries_[id].used; }
  const Bounds& bounds(uint32_t id) const { return entries_[id].bounds; }

  // Calls visit(id) once for every entry whose bounds meet `area`.
  template <class F>
  void Query(const Bounds& area, F&& visit);
  // Calls visit(id) for entries near the ray, closest cells first; visit returns the
  // distance of the best hit so far, and cells beyond it are skipped.
  template <class F>
  void Raycast(Vec3 origin, Vec3 direction, float maxDistance, F&& visit);

 private:
  struct CellRange {
    int lo[3];
    int hi[3];
    bool operator==(const CellRange&) const = default;
  };
  struct Entry {
    Bounds bounds;
    CellRange cells{};
    uint32_t stamp = 0;
    bool used = false;
    bool large = false;
  };
  struct KeyHash {
    size_t operator()(uint64_t k) const { return static_cast<size_t>((k ^ (k >> 29)) * 0xbf58476d1ce4e5b9ull >> 16); }
  };
  static constexpr int64_t kMaxCellsPerEntry = 512;
  static constexpr int64_t kMaxCellsPerQuery = 4096;

  CellRange RangeOf(const Bounds& b) const;
  static int64_t CellCount(const CellRange& r);
  static uint64_t Key(int x, int y, int z);
  void File(uint32_t id);
  void Unfile(uint32_t id);
  bool Visit(uint32_t id, const Bounds& area);
  template <class F>
  void VisitCell(int x, int y, int z, const Bounds& area, F& visit);

  Vec3 cellSize_;
  Vec3 inverseCell_;
  Vec3 origin_;  // a corner shared by cells
  std::vector<Entry> entries_;
  std::vector<uint32_t> large_;
  std::unordered_map<uint64_t, std::vector<uint32_t>, KeyHash> cells_;
  Bounds extent_{Vec3(0), Vec3(0)};  // of everything filed in cells
  bool hasExtent_ = false;
  uint32_t stamp_ = 0;
  size_t count_ = 0;
};

}  // namespace eng

#include "engine/physics/BroadPhase.inl"
