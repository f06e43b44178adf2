#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(FramePacer, WaitsOutTheRestOfEachPeriodWithoutDrift) {
  FramePacer pacer;
  EXPECT_DOUBLE_EQ(pacer.WaitBeforeFrame(10.0, 50), 0);  // first frame at once
  // Frames that took 5 ms wait the other 15 ms of a 20 ms period...
  EXPECT_NEAR(pacer.WaitBeforeFrame(10.005, 50), 0.015, 1e-9);
  // ...and a wait that overslept by 1 ms is made up on the next one.
  EXPECT_NEAR(pacer.WaitBeforeFrame(10.021 + 0.005, 50), 0.014, 1e-9);
}

TEST(FramePacer, RestartsAfterAStallInsteadOfRacing) {
  FramePacer pacer;
  pacer.WaitBeforeFrame(0.0, 60);
  EXPECT_DOUBLE_EQ(pacer.WaitBeforeFrame(1.0, 60), 0);  // a one-second stall
  // The next frame is a full period after the late one, not a burst of catch-up frames.
  EXPECT_NEAR(pacer.WaitBeforeFrame(1.0, 60), 1.0 / 60, 1e-9);
}

TEST(FramePacer, UnpacedNeverWaits) {
  FramePacer pacer;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pacer.WaitBeforeFrame(i * 0.001, 0), 0);
  EXPECT_TRUE(pacer.FrameDue(0.0, -1));
}

TEST(FramePacer, DisplayRefreshesFasterThanTheTargetSkipFrames) {
  struct Case {
    double refreshHz;
    int target;
    int expectedFrames;  // over one second
  };
  for (Case c : {Case{60, 60, 60}, Case{120, 60, 60}, Case{144, 60, 60}, Case{120, 30, 30}, Case{60, 120, 60}}) {
    FramePacer pacer;
    int frames = 0;
    for (int i = 0; i < int(c.refreshHz); ++i) frames += pacer.FrameDue(i / c.refreshHz, c.target);
    EXPECT_NEAR(frames, c.expectedFrames, 2) << c.refreshHz << " Hz at target " << c.target;
  }
}

}  // namespace
}  // namespace eng
