// The runs of slots a list of dirty slots covers, in slot order, so a backend sends each
// run in one call. Found with a bit per slot instead of a sort (the list may be long,
// unordered and hold repeats), and neighbouring runs are joined where the clean slots
// between them cost less to send along than another call.
//
//   DirtyRuns runs;
//   for (const DirtyRuns::Run& r : runs.Find(buffer.dirty, buffer.slots.size(), 32)) ...
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace eng {

class DirtyRuns {
 public:
  struct Run {
    uint32_t first = 0, count = 0;
    bool operator==(const Run&) const = default;
  };
  // Every dirty slot must be below slotCount. Gaps of up to joinGap clean slots are
  // taken into the runs around them.
  const std::vector<Run>& Find(std::span<const uint32_t> dirty, size_t slotCount, uint32_t joinGap);

 private:
  void Add(uint32_t first, uint32_t count, uint32_t joinGap);
  std::vector<uint64_t> marks_;
  std::vector<Run> runs_;
};

}  // namespace eng
