#include "engine/render/DirtyRuns.h"

#include <bit>

namespace eng {

const std::vector<DirtyRuns::Run>& DirtyRuns::Find(std::span<const uint32_t> dirty, size_t slotCount,
                                                   uint32_t joinGap) {
  marks_.assign((slotCount + 63) / 64, 0);
  for (uint32_t s : dirty) marks_[s >> 6] |= uint64_t{1} << (s & 63);
  runs_.clear();
  for (size_t w = 0; w < marks_.size(); ++w) {
    const auto base = static_cast<uint32_t>(w * 64);
    uint64_t bits = marks_[w];
    if (bits == ~uint64_t{0}) {
      Add(base, 64, joinGap);
      continue;
    }
    while (bits) {
      const int low = std::countr_zero(bits);
      const int length = std::countr_one(bits >> low);  // the run stops inside this word
      Add(base + static_cast<uint32_t>(low), static_cast<uint32_t>(length), joinGap);
      bits &= ~(((uint64_t{1} << length) - 1) << low);
    }
  }
  return runs_;
}

// Runs come in slot order, so only the last one can take a new one in.
void DirtyRuns::Add(uint32_t first, uint32_t count, uint32_t joinGap) {
  if (!runs_.empty()) {
    Run& last = runs_.back();
    if (first <= last.first + last.count + joinGap) {
      last.count = first + count - last.first;
      return;
    }
  }
  runs_.push_back({first, count});
}

}  // namespace eng
