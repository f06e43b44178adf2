// Template members of BroadPhase (included from BroadPhase.h).
#pragma once
#include <cmath>

namespace eng {

template <class F>
void BroadPhase::VisitCell(int x, int y, int z, const Bounds& area, F& visit) {
  auto it = cells_.find(Key(x, y, z));
  if (it == cells_.end()) return;
  for (uint32_t id : it->second)
    if (Visit(id, area)) visit(id);
}

template <class F>
void BroadPhase::Query(const Bounds& area, F&& visit) {
  if (++stamp_ == 0) {
    for (auto& e : entries_) e.stamp = 0;
    stamp_ = 1;
  }
  for (uint32_t id : large_)
    if (Visit(id, area)) visit(id);
  if (!hasExtent_ || !area.Intersects(extent_)) return;
  CellRange r = RangeOf(area);
  if (CellCount(r) > kMaxCellsPerQuery) {
    for (uint32_t id = 0; id < entries_.size(); ++id)
      if (entries_[id].used && !entries_[id].large && Visit(id, area)) visit(id);
    return;
  }
  for (int x = r.lo[0]; x <= r.hi[0]; ++x)
    for (int y = r.lo[1]; y <= r.hi[1]; ++y)
      for (int z = r.lo[2]; z <= r.hi[2]; ++z) VisitCell(x, y, z, area, visit);
}

template <class F>
void BroadPhase::Raycast(Vec3 origin, Vec3 direction, float maxDistance, F&& visit) {
  if (++stamp_ == 0) {
    for (auto& e : entries_) e.stamp = 0;
    stamp_ = 1;
  }
  float best = maxDistance;
  for (uint32_t id : large_) {
    entries_[id].stamp = stamp_;
    best = std::min(best, visit(id));
  }
  if (!hasExtent_) return;
  // Clip the ray to the filled part of the grid.
  float t0 = 0, t1 = best;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(direction[i]) < 1e-12f) {
      if (origin[i] < extent_.min[i] || origin[i] > extent_.max[i]) return;
      continue;
    }
    float a = (extent_.min[i] - origin[i]) / direction[i];
    float b = (extent_.max[i] - origin[i]) / direction[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  if (t0 > t1) return;
  Vec3 start = origin + direction * t0;
  int cell[3], step[3];
  float tMax[3], tDelta[3];
  for (int i = 0; i < 3; ++i) {
    cell[i] = static_cast<int>(std::floor((start[i] - origin_[i]) * inverseCell_[i]));
    if (direction[i] > 0) {
      step[i] = 1;
      tMax[i] = (origin_[i] + (cell[i] + 1) * cellSize_[i] - origin[i]) / direction[i];
      tDelta[i] = cellSize_[i] / direction[i];
    } else if (direction[i] < 0) {
      step[i] = -1;
      tMax[i] = (origin_[i] + cell[i] * cellSize_[i] - origin[i]) / direction[i];
      tDelta[i] = -cellSize_[i] / direction[i];
    } else {
      step[i] = 0;
      tMax[i] = INFINITY;
      tDelta[i] = INFINITY;
    }
  }
  for (;;) {
    auto it = cells_.find(Key(cell[0], cell[1], cell[2]));
    if (it != cells_.end())
      for (uint32_t id : it->second) {
        Entry& e = entries_[id];
        if (e.stamp == stamp_) continue;
        e.stamp = stamp_;
        best = std::min(best, visit(id));
      }
    int axis = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
    if (tMax[axis] > std::min(best, t1)) return;
    cell[axis] += step[axis];
    tMax[axis] += tDelta[axis];
  }
}

}  // namespace eng
