// A pulse must mean something: the bot plays each island to its success panel with the
// start-up scene's haptics manager in place, and every pulse is timed. No two pulses
// come within 100 ms of each other, the island's rate stays at most 10 a minute, and the
// opened gate is felt at full strength.
//   build/release/tests/test_autoplay --gtest_filter='Islands/HapticsRate.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "apps/tidyisles/GameSetup.h"
#include "engine/core/Haptics.h"
#include "game/core/VibrationManager.h"
#include "tests/autoplay/LevelRun.h"

namespace {

using autoplay_test::Heard;

// Keeps the game time of every pulse.
struct TimedHaptics : eng::HapticsOutput {
  const eng::Engine* engine = nullptr;
  std::vector<double> times;
  std::vector<float> strengths;
  void Play(int, float strength) override {
    times.push_back(engine ? engine->time().unscaledTime : 0);
    strengths.push_back(strength);
  }
};

class HapticsRate : public ::testing::TestWithParam<const char*> {};

TEST_P(HapticsRate, PulsesAreSpacedAndAtMostTenAMinute) {
  auto haptics = std::make_shared<TimedHaptics>();
  tidy::GameConfig config;
  config.assetsDir = "assets";
  config.platform.name = "headless";
  config.haptics = haptics;
  auto engine = tidy::MakeGameEngine(config);
  haptics->engine = engine.get();
  // What the start-up scene leaves behind for every level.
  auto* manager = engine->activeScene().CreateObject("Haptics")->AddComponent<Quillfern::Managers::VibrationManager>();
  manager->Init();

  Heard heard;
  tidy::LoadSceneFileNow(*engine, std::string("assets/scenes/") + GetParam() + ".json");
  autoplay_test::PlayToSuccess(*engine, heard);
  ASSERT_TRUE(heard.success);
  const std::vector<double>& t = haptics->times;
  const double minutes = engine->time().unscaledTime / 60;
  double closest = 1e9;
  for (size_t i = 1; i < t.size(); ++i) closest = std::min(closest, t[i] - t[i - 1]);
  const double perMinute = static_cast<double>(t.size()) / minutes;
  std::cout << "[ " << GetParam() << " ] " << t.size() << " pulses in " << minutes << " min: " << perMinute
            << " a minute, closest " << closest * 1000 << " ms apart\n";
  const auto& s = haptics->strengths;
  EXPECT_TRUE(std::find(s.begin(), s.end(), 1.0f) != s.end()) << "an opened gate pulses at full strength";
  EXPECT_GE(closest, 0.1 - 1e-6) << "pulses within 100 ms are one";
  EXPECT_LE(perMinute, 10);
}

INSTANTIATE_TEST_SUITE_P(Islands, HapticsRate,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                           "Level8", "Level9", "Level10"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
