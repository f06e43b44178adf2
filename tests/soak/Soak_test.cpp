// Soak: the bot plays from each level of the scene list for SOAK_MINUTES of game time
// (default 3; `make soak` runs 30 under the asan preset), going on to the next levels as
// it finishes them, while storms of presses hit every HUD button on screen. Gold, trash
// and bricks never go below zero, the counters end at the real values, and no event
// handler or routine of an unloaded scene is left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "engine/ui/Button.h"
#include "game/frame/CurrencyManager.h"
#include "game/ui/UiManager.h"

namespace {

constexpr float kFrame = 1.0f / 30;
constexpr int kFramesBetweenStorms = 600;  // 20 s: the bot still gets somewhere in between
constexpr double kSettleLimit = 60;        // seconds for the counters to count up

double SoakMinutes() {
  const char* text = std::getenv("SOAK_MINUTES");
  const double minutes = text ? std::atof(text) : 3.0;
  return minutes > 0 ? minutes : 3.0;
}

// The names of the buttons a finger could hit now. Confirming a progress reset is left
// out: it sends the game back to the first level, and this soak means to play them all.
std::vector<std::string> ButtonsOnScreen(eng::Engine& engine) {
  std::vector<std::string> names;
  for (eng::Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
    for (eng::Button* b : scene->FindObjectsOfType<eng::Button>())
      if (b->interactable && b->gameObject().activeInHierarchy() && b->name() != "ResetYes") names.push_back(b->name());
  return names;
}

// Storms: when a panel comes up, its new buttons five times in one frame and twice
// in the next (a second finger, a fast double tap); every 20 s, every button on screen
// the same way, which also reaches the panels the first presses open. Every other
// storm goes through the buttons backwards, so Retry and Continue take turns winning.
class Storms {
 public:
  void Add(eng::Engine& engine, eng::InputFrame& input) {
    const int64_t frame = engine.time().frameCount + 1;
    std::vector<std::string> onScreen = ButtonsOnScreen(engine);
    if (frame % kFramesBetweenStorms == 0) {
      Begin(onScreen);
    } else if (!second_.empty()) {
      Press(second_, 2, input);
      second_.clear();
    } else {
      std::vector<std::string> appeared;
      for (const std::string& name : onScreen)
        if (std::find(seen_.begin(), seen_.end(), name) == seen_.end()) appeared.push_back(name);
      if (!appeared.empty()) Begin(appeared);
    }
    if (!first_.empty()) {
      Press(first_, 5, input);
      second_ = std::move(first_);
      first_.clear();
    }
    seen_ = std::move(onScreen);
  }
  int count() const { return count_; }

 private:
  void Begin(std::vector<std::string> names) {
    if (++count_ % 2 == 0) std::reverse(names.begin(), names.end());
    first_ = std::move(names);
  }
  static void Press(const std::vector<std::string>& names, int times, eng::InputFrame& input) {
    for (const std::string& name : names)
      for (int i = 0; i < times; ++i) input.pressedButtons.push_back(name);
  }
  std::vector<std::string> seen_, first_, second_;
  int count_ = 0;
};

struct Counters {
  game::CurrencyManager* currency = nullptr;
  game::UiManager* ui = nullptr;
  const eng::Scene* scene = nullptr;
  void Find(eng::Engine& engine) {
    if (scene == &engine.activeScene() && currency && ui) return;
    scene = &engine.activeScene();
    currency = engine.activeScene().FindObjectOfType<game::CurrencyManager>();
    ui = engine.activeScene().FindObjectOfType<game::UiManager>();
  }
  bool Shown() const { return currency && ui && ui->isActiveAndEnabled(); }
  bool Settled() const {
    return ui->GoldCounter() == currency->Golds() && ui->TrashesCounter() == currency->Trashes() &&
           ui->BrickCounter() == currency->Bricks();
  }
};

int ErrorsAbout(const eng::Log& log, const std::string& fragment) {
  int n = 0;
  for (const eng::LogLine& line : log.Lines())
    n += line.level == eng::LogLevel::Error && line.text.find(fragment) != std::string::npos;
  return n;
}

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, PressStormsLeaveCountersSoundAndNothingOfUnloadedScenes) {
  const int level = GetParam();
  tidy::GameConfig config;
  config.assetsDir = "assets";
  config.seed = 7 + level;
  config.platform.name = "headless";
  auto engine = tidy::MakeGameEngine(config);
  if (level >= engine->sceneCount()) GTEST_SKIP() << "the scene list has no level " << level;
  engine->LoadSceneNow(level);

  tidy::Autoplay bot;
  Storms storms;
  Counters counters;
  const double stormUntil = SoakMinutes() * 60;
  int sceneLoads = 0;
  while (engine->time().time < stormUntil) {
    eng::InputFrame input;
    bot(*engine, input);
    storms.Add(*engine, input);
    const eng::Scene* before = &engine->activeScene();
    engine->Frame(kFrame, input);
    if (before != &engine->activeScene()) {
      ++sceneLoads;
      ASSERT_EQ(engine->OrphanRoutineCount(), 0u) << "after scene load " << sceneLoads;
    }
    counters.Find(*engine);
    if (!counters.currency) continue;
    const std::string when = "at " + std::to_string(engine->time().time) + " s";
    ASSERT_GE(counters.currency->Golds(), 0) << when;
    ASSERT_GE(counters.currency->Trashes(), 0) << when;
    ASSERT_GE(counters.currency->Bricks(), 0) << when;
    if (!counters.ui) continue;
    ASSERT_GE(counters.ui->GoldCounter(), 0) << when;
    ASSERT_GE(counters.ui->TrashesCounter(), 0) << when;
    ASSERT_GE(counters.ui->BrickCounter(), 0) << when;
  }

  // Hands off: the counters fly their tokens and count up one a frame to the values.
  // Machines and robots may still earn, so the check is that the display catches up.
  const double settleUntil = engine->time().time + kSettleLimit;
  counters.Find(*engine);
  while (counters.Shown() && !counters.Settled() && engine->time().time < settleUntil) {
    engine->Frame(kFrame, {});
    counters.Find(*engine);
  }
  if (counters.Shown()) {
    EXPECT_EQ(counters.ui->GoldCounter(), counters.currency->Golds());
    EXPECT_EQ(counters.ui->TrashesCounter(), counters.currency->Trashes());
    EXPECT_EQ(counters.ui->BrickCounter(), counters.currency->Bricks());
  }

  // The level's components go with its scene: read the gold first.
  const int goldAtEnd = counters.currency ? counters.currency->Golds() : -1;
  engine->NewScene("Empty", -1);
  EXPECT_EQ(engine->OrphanRoutineCount(), 0u);
  EXPECT_EQ(ErrorsAbout(engine->log(), "Leaked event handler"), 0);
  EXPECT_EQ(ErrorsAbout(engine->log(), "Leaked routines"), 0);
  std::cout << "[ level " << level << " ] " << engine->time().time << " s of play, " << sceneLoads << " scene loads, "
            << storms.count() << " storms, " << engine->log().Count(eng::LogLevel::Error) << " errors logged, gold "
            << goldAtEnd << "\n";
}

INSTANTIATE_TEST_SUITE_P(Levels, Soak, ::testing::Range(1, 11),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
