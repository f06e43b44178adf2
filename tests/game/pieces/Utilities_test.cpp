// Shared geometry and counter helpers.
#include "game/pieces/Utilities.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace eng;
using game::Utilities;

namespace {
// The corners are made by member initializers that call At, which needs the engine, so engine must
// stay declared above them. The end corner is raised to y 5 to show that the corners' heights do
// not matter either.
struct Rect : ::testing::Test {
  Engine engine;
  Transform& At(const char* name, Vec3 p) {
    GameObject* o = engine.activeScene().CreateObject(name);
    o->transform().SetPosition(p);
    return o->transform();
  }
  Transform& start = At("Start", {0, 0, 0});
  Transform& end = At("End", {10, 5, 4});
};
}  // namespace

TEST_F(Rect, InsideIsStrictAndIgnoresHeight) {
  struct Case {
    Vec3 p;
    bool inside;
  } cases[] = {
      {{5, 0, 2}, true},  {{5, 100, 2}, true}, {{0, 0, 2}, false},  {{10, 0, 2}, false},
      {{5, 0, 0}, false}, {{5, 0, 4}, false},  {{-1, 0, 2}, false}, {{5, 0, 9}, false},
  };
  for (auto& c : cases) {
    Transform& p = At("P", c.p);
    EXPECT_EQ(Utilities::InsideRectangle(p, start, end, "Robot"), c.inside) << c.p.x << "," << c.p.z;
  }
  // Being outside is an ordinary answer: with the corners in order, not one of the cases may log
  // an error.
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

TEST_F(Rect, SwappedCornersLogTheCallerAndAreNeverInside) {
  // This point is inside when the corners are in order, so the false below comes from the swap
  // alone.
  Transform& p = At("P", {5, 0, 2});
  EXPECT_FALSE(Utilities::InsideRectangle(p, end, start, "RobotArea"));
  EXPECT_TRUE(engine.log().Contains("Start and end point not in correct position RobotArea", LogLevel::Error));
}

TEST(Utilities, UnloadStepsTruncate) {
  // 25 / 10 is 2.5 and gives 2; anything below one full step, such as 9 / 10, gives 0.
  EXPECT_EQ(Utilities::GetUnloadSteps(25, 10), 2);
  EXPECT_EQ(Utilities::GetUnloadSteps(9, 10), 0);
  EXPECT_EQ(Utilities::GetUnloadSteps(100, 10), 10);
}

TEST(Utilities, PlusIsATenthOfTheGapAndAtLeastOne) {
  // The sign is dropped and the tenth is cut: 25 gives 2 and -30 gives 3. Gaps under 20, zero
  // included, give 1.
  std::pair<int, int> cases[] = {{0, 1}, {10, 1}, {-10, 1}, {11, 1}, {25, 2}, {-30, 3}, {100, 10}};
  for (auto [diff, step] : cases) EXPECT_EQ(Utilities::Plus(diff), step) << diff;
}

TEST(Utilities, RanStaysInRangeAndZeroGivesZero) {
  // A fixed seed keeps the draws the same on each run.
  Random random(7);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(Utilities::Ran(random, 0), 0.0f);
    float x = Utilities::Ran(random, 2.5f);
    EXPECT_GE(x, -2.5f);
    EXPECT_LE(x, 2.5f);
  }
}

TEST(Utilities, NearestPointOnFiniteLine) {
  Vec3 a{0, 0, 0}, b{10, 0, 0};
  EXPECT_TRUE(Approximately(Utilities::NearestPointOnFiniteLine(a, b, {4, 3, -2}), Vec3(4, 0, 0)));
  EXPECT_TRUE(Approximately(Utilities::NearestPointOnFiniteLine(a, b, {15, 1, 0}), b));
  EXPECT_TRUE(Approximately(Utilities::NearestPointOnFiniteLine(a, b, {-3, 1, 0}), a));
  Vec3 p{2, 2, 2};
  // A line of no length has no direction to project on; its single point is the answer.
  EXPECT_TRUE(Approximately(Utilities::NearestPointOnFiniteLine(p, p, {5, 5, 5}), p));
}

TEST(Utilities, SmoothLookatTurnsPartWayByFrameTime) {
  Engine engine;
  GameObject* o = engine.activeScene().CreateObject("Bird");
  // The frame time is set by hand, without running a frame: 0.1 * 5 gives a factor of 0.5, so 45
  // of the 90 degrees. With 1 s the factor would be 5, and unclamped it would turn past the
  // target.
  engine.time().deltaTime = 0.1f;
  Utilities::SmoothLookat(o->transform(), {10, 0, 0}, 5);  // half way to a 90 degree turn
  EXPECT_NEAR(Angle(o->transform().rotation(), Identity()), 45, 0.5f);
  engine.time().deltaTime = 1;
  Utilities::SmoothLookat(o->transform(), {10, 0, 0}, 5);  // factor clamps to 1
  EXPECT_NEAR(Angle(o->transform().rotation(), LookRotation({1, 0, 0})), 0, 0.5f);
}
