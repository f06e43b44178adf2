// The scene's render scale: capped by pixel ratio and budget, down while frames run
// late, back up once they recover, never below its floor.
#include "engine/render/SceneScaler.h"

#include <gtest/gtest.h>

namespace {

using eng::SceneScaler;

TEST(SceneScaler, CapsByPixelRatioAndBudget) {
  struct Case {
    int width, height;
    double dpr;
    float cap;
  } cases[] = {
      {1170, 2532, 3, 2.0f / 3},  // a 3x phone draws its scene at 2x
      {780, 1688, 2, 1},          // 2x is under the cap
      {1080, 1920, 1, 1},
      {4000, 4000, 1, 0.3747f},  // a huge canvas is held to the budget: sqrt(2246400 / 16e6)
  };
  for (const Case& c : cases) {
    SceneScaler s;
    EXPECT_NEAR(s.Update(16, 16.7, c.width, c.height, c.dpr), c.cap, 1e-3) << c.width << "x" << c.height;
  }
}

TEST(SceneScaler, StepsDownWhileLateAndBackUpAfterRecovering) {
  SceneScaler s;
  const float cap = s.Update(16, 16.7, 1170, 2532, 3);
  for (int i = 0; i < 5; ++i) s.Update(40, 16.7, 1170, 2532, 3);
  EXPECT_FLOAT_EQ(s.scale(), cap) << "a few late frames change nothing";
  for (int i = 0; i < 200; ++i) s.Update(40, 16.7, 1170, 2532, 3);
  EXPECT_LT(s.scale(), cap);
  EXPECT_FLOAT_EQ(s.scale(), cap * s.lowest) << "held at its floor however late";
  const float low = s.scale();
  for (int i = 0; i < 200; ++i) s.Update(12, 16.7, 1170, 2532, 3);
  EXPECT_GT(s.scale(), low);
  for (int i = 0; i < 3000; ++i) s.Update(12, 16.7, 1170, 2532, 3);
  EXPECT_FLOAT_EQ(s.scale(), cap) << "never above the cap";
  // Frames just over their time, but within the margin, hold the scale where it is.
  for (int i = 0; i < 500; ++i) s.Update(18.5, 16.7, 1170, 2532, 3);
  EXPECT_FLOAT_EQ(s.scale(), cap);
}

}  // namespace
