// The runs a backend uploads: every dirty slot in exactly one run, in order, and clean
// slots only inside a joined gap.
#include "engine/render/DirtyRuns.h"

#include <gtest/gtest.h>

#include <vector>

using eng::DirtyRuns;
using Runs = std::vector<DirtyRuns::Run>;

TEST(DirtyRuns, UnorderedRepeatedSlotsComeOutAsOrderedRuns) {
  struct Case {
    const char* what;
    std::vector<uint32_t> dirty;
    size_t slots;
    uint32_t joinGap;
    Runs runs;
  };
  const Case cases[] = {
      {"none", {}, 100, 0, {}},
      {"one slot", {5}, 100, 0, {{5, 1}}},
      {"repeats and disorder", {9, 3, 4, 9, 5, 3}, 100, 0, {{3, 3}, {9, 1}}},
      {"a run across a word's end", {62, 63, 64, 65}, 200, 0, {{62, 4}}},
      {"the first and last slot of a word", {0, 63}, 64, 0, {{0, 1}, {63, 1}}},
      {"a gap short enough is joined", {1, 2, 6, 20}, 100, 3, {{1, 6}, {20, 1}}},
      {"a gap one too long is not", {1, 2, 7}, 100, 3, {{1, 2}, {7, 1}}},
      {"the last slot of an odd size", {129}, 130, 0, {{129, 1}}},
  };
  DirtyRuns finder;
  for (const Case& c : cases) EXPECT_EQ(finder.Find(c.dirty, c.slots, c.joinGap), c.runs) << c.what;
}

TEST(DirtyRuns, WholeWordsAndALaterSmallerListLeaveNothingBehind) {
  DirtyRuns finder;
  std::vector<uint32_t> all;
  for (uint32_t s = 300; s-- > 0;) all.push_back(s);  // backwards, over several full words
  EXPECT_EQ(finder.Find(all, 300, 0), (Runs{{0, 300}}));
  // The marks of the last call are gone: only this list's slots come out.
  const std::vector<uint32_t> few = {128, 200};
  EXPECT_EQ(finder.Find(few, 300, 0), (Runs{{128, 1}, {200, 1}}));
}
