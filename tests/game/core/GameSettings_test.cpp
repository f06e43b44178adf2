// The settings asset: upgrade parameters at the saved level, and the regrow delay.
#include "game/core/GameSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"

using namespace Quillfern::Utilities;
using game::ParameterMode;

namespace {
// The default of 20 levels matches the end of the fixture's curves, so the last level reads the
// last point of each curve.
Parameters Param(ParameterMode mode, eng::Curve price, eng::Curve amount, int maxLevel = 20) {
  Parameters p;
  p.name = eng::EnumName(mode);
  p.mode = mode;
  p.maxLevel = maxLevel;
  p.price = std::move(price);
  p.amount = std::move(amount);
  return p;
}

struct Settings : ::testing::Test {
  // Declared before save, which keeps a pointer to it and so must be built after it and destroyed
  // before it.
  eng::MemoryPrefs prefs;
  SaveSystem save{&prefs};
  GameSettings settings;
  void SetUp() override {
    // price 100 + 50 L (149.99 at L ~ 0.9998), amount 10 + 2.9 L
    settings.parameters.push_back(
        Param(ParameterMode::Capacity, eng::Curve::Linear(0, 100, 20, 1100), eng::Curve::Linear(0, 10, 20, 68)));
    // A second mode makes the lookup by mode mean something. Capacity stays at index 0, which some
    // tests rely on.
    settings.parameters.push_back(
        Param(ParameterMode::ToolRange, eng::Curve::Linear(0, 50, 20, 450), eng::Curve::Linear(0, 0, 20, 20)));
  }
  // Looks the entry up on each call, so no reference is held while a test adds to the vector.
  const Parameters& Capacity() { return *settings.Parameter(ParameterMode::Capacity); }
};
}  // namespace

// At level 3 the price is 100 + 50 * 3 = 250 and the amount 10 + 2.9 * 3 = 18.7, or 18 as a whole
// number. The save is passed to each read, so nothing has to announce a new level.
TEST_F(Settings, ValuesFollowTheSavedLevelWithoutBeingTold) {
  EXPECT_EQ(Capacity().Amount(save), 10);
  EXPECT_EQ(Capacity().Price(save), 100);
  for (int i = 0; i < 3; ++i) save.AddCapacityLevel();
  EXPECT_EQ(Capacity().Price(save), 250);
  EXPECT_FLOAT_EQ(Capacity().AmountFloat(save), 18.7f);
  EXPECT_EQ(Capacity().Amount(save), 18) << "truncated";
  save.AddCapacityLevel();
  EXPECT_EQ(Capacity().Price(save), 300);
}

// The whole step is 15 - 12 = 3. Truncating the difference of 2.9 instead would give 2, and the
// shown amount plus the shown step would miss the next amount.
TEST_F(Settings, StepsTruncateBeforeSubtracting) {
  save.AddCapacityLevel();  // 12.9 now, 15.8 next
  EXPECT_EQ(Capacity().Amount(save), 12);
  EXPECT_EQ(Capacity().NextAmountStep(save), 3);
  EXPECT_NEAR(Capacity().NextAmountStepFloat(save), 2.9f, 1e-4f);
}

// Rounding would give 150 here.
TEST_F(Settings, PricesTruncate) {
  settings.parameters[0].price = eng::Curve::Constant(149.99f);
  EXPECT_EQ(Capacity().Price(save), 149);
}

// Level 20 does not yet count as reached, but 21 does. Read backwards, level 21 asks the curve for
// -1, which holds at its first value, 10.
TEST_F(Settings, MaxLevelIsAStrictBoundAndTheCurveReadsBackwards) {
  struct Case {
    int level;
    bool reached;
    float backwards;  // amount at 20 - L
  } cases[] = {{0, false, 68}, {20, false, 10}, {21, true, 10}};
  for (auto& c : cases) {
    // Writes the key that the save reads, to jump straight to a level, even one past the maximum.
    prefs.SetInt("CapacityLevel", c.level);
    EXPECT_EQ(Capacity().ReachedMaxLevel(save), c.reached) << c.level;
    EXPECT_FLOAT_EQ(Capacity().AmountFloatNegative(save), c.backwards) << c.level;
  }
}

// The addresses are compared after the push_back, which may move the entries. A mode with no entry
// gives null, so callers must check.
TEST_F(Settings, ParameterTakesTheFirstOfAModeOrNone) {
  settings.parameters.push_back(Param(ParameterMode::Capacity, eng::Curve::Constant(1), eng::Curve::Constant(1)));
  EXPECT_EQ(settings.Parameter(ParameterMode::Capacity), &settings.parameters[0]);
  EXPECT_EQ(settings.Parameter(ParameterMode::MachineSpeed), nullptr);
}

// The delay is not stored: each read takes a new number from the generator. The fixed seed makes
// the two draws the same in every run, so the inequality cannot fail by chance.
TEST_F(Settings, GrowTrashDelayDrawsAgainOnEachRead) {
  eng::Random random(7);
  const float a = settings.GrowTrashDelay(random);
  const float b = settings.GrowTrashDelay(random);
  EXPECT_NE(a, b);
  for (float v : {a, b}) {
    EXPECT_GE(v, 40.0f);
    EXPECT_LE(v, 50.0f);
  }
}
