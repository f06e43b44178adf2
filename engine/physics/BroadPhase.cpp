/*
 * Files world bounds by id in a hashed grid, with oversized entries on a side list. An entry
 * remembers the cell range it was filed under, and Unfile walks that stored range instead of
 * working it out again, so the bounds may be overwritten before unfiling. Update relies on this
 * and needs an id that Insert has already seen. The extent of the filed entries grows with them
 * and does not shrink on removal.
 */
#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace eng {

BroadPhase::CellRange BroadPhase::RangeOf(const Bounds& b) const {
  // Far outliers are clamped so the keys stay in range; NaN goes to cell 0.
  auto cell = [](float v) { return std::isnan(v) ? 0 : static_cast<int>(std::clamp(std::floor(v), -1.0e6f, 1.0e6f)); };
  CellRange r;
  for (int i = 0; i < 3; ++i) {
    r.lo[i] = cell((b.min[i] - origin_[i]) * inverseCell_[i]);
    r.hi[i] = cell((b.max[i] - origin_[i]) * inverseCell_[i]);
  }
  return r;
}

int64_t BroadPhase::CellCount(const CellRange& r) {
  int64_t n = 1;
  for (int i = 0; i < 3; ++i) n *= static_cast<int64_t>(r.hi[i]) - r.lo[i] + 1;
  return n;
}

// Packs three cell indices into 21 bits each. RangeOf limits them to a million either way, which
// fits a signed 21-bit value, so distinct cells get distinct keys; -1 becomes 2097151.
uint64_t BroadPhase::Key(int x, int y, int z) {
  constexpr uint64_t mask = (1u << 21) - 1;
  return ((static_cast<uint64_t>(x) & mask) << 42) | ((static_cast<uint64_t>(y) & mask) << 21) |
         (static_cast<uint64_t>(z) & mask);
}

bool BroadPhase::Visit(uint32_t id, const Bounds& area) {
  Entry& e = entries_[id];
  if (e.stamp == stamp_) return false;
  // Stamped even when the exact test fails, so a box filed in several cells is tested once per
  // pass.
  e.stamp = stamp_;
  return e.bounds.Intersects(area);
}

void BroadPhase::File(uint32_t id) {
  Entry& e = entries_[id];
  e.cells = RangeOf(e.bounds);
  // A span of 8 by 8 by 8 cells is 512 and still goes into the grid; 9 by 8 by 8 is 576 and goes
  // to large_.
  e.large = CellCount(e.cells) > kMaxCellsPerEntry;
  if (e.large) {
    large_.push_back(id);
    return;
  }
  for (int x = e.cells.lo[0]; x <= e.cells.hi[0]; ++x)
    for (int y = e.cells.lo[1]; y <= e.cells.hi[1]; ++y)
      for (int z = e.cells.lo[2]; z <= e.cells.hi[2]; ++z) cells_[Key(x, y, z)].push_back(id);
  if (!hasExtent_) {
    extent_ = e.bounds;
    hasExtent_ = true;
  } else {
    extent_.Encapsulate(e.bounds);
  }
}

void BroadPhase::Unfile(uint32_t id) {
  Entry& e = entries_[id];
  if (e.large) {
    std::erase(large_, id);
    return;
  }
  for (int x = e.cells.lo[0]; x <= e.cells.hi[0]; ++x)
    for (int y = e.cells.lo[1]; y <= e.cells.hi[1]; ++y)
      for (int z = e.cells.lo[2]; z <= e.cells.hi[2]; ++z) {
        auto it = cells_.find(Key(x, y, z));
        if (it == cells_.end()) continue;
        auto& list = it->second;
        auto pos = std::find(list.begin(), list.end(), id);
        if (pos != list.end()) {
          *pos = list.back();
          list.pop_back();
        }
        if (list.empty()) cells_.erase(it);
      }
}

void BroadPhase::Insert(uint32_t id, const Bounds& bounds) {
  if (id >= entries_.size()) entries_.resize(id + 1);
  if (entries_[id].used) Remove(id);
  Entry& e = entries_[id];
  e.bounds = bounds;
  e.used = true;
  e.stamp = 0;
  ++count_;
  File(id);
}

void BroadPhase::Update(uint32_t id, const Bounds& bounds) {
  Entry& e = entries_[id];
  e.bounds = bounds;
  CellRange r = RangeOf(bounds);
  bool large = CellCount(r) > kMaxCellsPerEntry;
  if (r == e.cells && large == e.large) {
    if (!large) extent_.Encapsulate(bounds);
    return;
  }
  Unfile(id);
  File(id);
}

void BroadPhase::Remove(uint32_t id) {
  if (!Contains(id)) return;
  Unfile(id);
  entries_[id].used = false;
  --count_;
}

}  // namespace eng
