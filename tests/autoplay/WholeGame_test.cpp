// The whole game as a player meets it on a phone: a fresh save, the start-up scene, every
// level in the list's order through the success panel's Continue, then random levels.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/progression/GateSystem.h"
#include "game/ui/UiManager.h"
#include "tests/autoplay/LevelRun.h"

namespace {

using autoplay_test::Heard;
using autoplay_test::kFrame;
using autoplay_test::kLimit;

constexpr int kRandomLevels = 2;  // played after the last level of the list

struct Visit {
  int scene;
  double arrived;
  double finished = -1;   // game time of the success panel, if it came
  size_t routines;        // running routines on the first frame there
  std::string note;       // the level's figures when finished, for the tuning notes
  int earned = 0;         // gold the level paid until its success panel, and its coins left lying
  int payNow = -1;        // gold the target gate asks on arrival, nothing sold yet, if there is one
  int needSells = 0;      // gold the whole need sells for
  int goldAtStart = -1;   // gold the level started with, once loaded from the save
  int goldAtFinish = -1;  // gold held at the success panel
};

// The gold the target gate asks on arrival, once the level's need is laid out, or -1.
int PayNowPrice(eng::Engine& engine) {
  auto* manager = Quillfern::Managers::GameManager::instance.get();
  const auto* currency = manager ? manager->CurrencyManager() : nullptr;
  if (!currency || !manager->GameSettings()) return -1;
  for (const game::GateSystem* gate : engine.activeScene().FindObjectsOfType<game::GateSystem>())
    if (gate->TargetMode()) return manager->GameSettings()->GatePayNowPrice(gate->Price(), currency->Need(), 0);
  return -1;
}

// The gold the levels pay, in tenths: sales (a tenth a unit) and coins. Robots' pay is
// left out, so the figure never flatters a level.
struct Earnings {
  using Events = Quillfern::Managers::EventManager;
  int tenths = 0;
  int perCoin = 0;
  Earnings() {
    Events::CurrencyChanged.Subscribe(this, &Earnings::Changed);
    Events::ItemCollected.Subscribe(this, &Earnings::Collected);
  }
  ~Earnings() {
    Events::CurrencyChanged.Unsubscribe(this, &Earnings::Changed);
    Events::ItemCollected.Unsubscribe(this, &Earnings::Collected);
  }
  void Changed(game::GameplayMode mode, int amount) {
    if ((mode == game::GameplayMode::Vacume || mode == game::GameplayMode::Dirt) && amount < 0) tenths -= amount;
  }
  void Collected(game::CollectedMode mode) {
    if (mode == game::CollectedMode::Coin) tenths += 10 * perCoin;
  }
};

int LyingCoins(eng::Engine& engine) {
  int count = 0;
  for (eng::GameObject* coin : engine.activeScene().FindGameObjectsWithTag("Coin")) count += coin->activeInHierarchy();
  return count;
}

// What the level asked and what the player had when it was finished.
std::string Figures(eng::Engine& engine) {
  std::ostringstream out;
  if (auto* currency = engine.activeScene().FindObjectOfType<game::CurrencyManager>())
    out << "need " << currency->Need() << ", gold " << currency->Golds() << ", tidied " << currency->LevelPresent100()
        << "%";
  if (auto* hud = engine.activeScene().FindObjectOfType<game::UiManager>()) out << ", stars " << hud->SuccessStars();
  const Quillfern::Utilities::SaveSystem save(engine);
  out << ", upgrades";
  for (auto mode : {game::ParameterMode::Capacity, game::ParameterMode::ToolPower, game::ParameterMode::ToolRange,
                    game::ParameterMode::MachineCapacity, game::ParameterMode::MachineSpeed})
    out << " " << save.GetParameterLevel(mode);
  return out.str();
}

struct WholeRun {
  std::unique_ptr<eng::Engine> engine;
  std::vector<Visit> visits;
};

// Plays until the scene after the last random level loads; that load is the proof the
// last Continue was pressed, and is not itself a visit.
WholeRun PlayTheWholeGame(uint64_t seed) {
  tidy::GameConfig config;
  config.assetsDir = "assets";
  config.seed = seed;
  config.platform.name = "headless";
  config.platform.isPhone = true;
  WholeRun run{tidy::MakeGameEngine(config), {}};
  eng::Engine& engine = *run.engine;
  const size_t visits = static_cast<size_t>(engine.sceneCount()) + kRandomLevels;
  const double limit = kLimit * static_cast<double>(visits);
  Heard heard;
  tidy::Autoplay bot;
  engine.LoadSceneNow(0);
  run.visits.push_back({0, 0, -1, engine.routines().Count(), ""});
  Earnings earnings;
  while (engine.time().time < limit) {
    eng::InputFrame input;
    bot(engine, input);
    engine.Frame(kFrame, input);
    Visit& here = run.visits.back();
    if (here.goldAtStart < 0)
      if (auto* currency = engine.activeScene().FindObjectOfType<game::CurrencyManager>())
        if (!currency->LevelTargetPresentMessage().empty()) here.goldAtStart = currency->Golds();  // started
    if (auto* manager = Quillfern::Managers::GameManager::instance.get())
      if (manager->GameSettings()) earnings.perCoin = manager->GameSettings()->GoldsPerCoin();
    if (here.finished < 0) here.earned = earnings.tenths / 10;
    if (heard.success && run.visits.back().finished < 0) {
      // The bot sails off once the way is open, sometimes past coins a player after the
      // gate would take: those are part of what the level pays.
      here.earned += LyingCoins(engine) * earnings.perCoin;
      run.visits.back().finished = engine.time().time;
      run.visits.back().note = Figures(engine);
      if (auto* currency = engine.activeScene().FindObjectOfType<game::CurrencyManager>())
        here.goldAtFinish = currency->Golds();
      // By now every spawner has laid out its pieces.
      run.visits.back().payNow = PayNowPrice(engine);
      if (auto* manager = Quillfern::Managers::GameManager::instance.get())
        if (manager->CurrencyManager()) run.visits.back().needSells = manager->CurrencyManager()->Need() / 10;
    }
    heard.success = false;
    if (engine.activeSceneIndex() == run.visits.back().scene) continue;
    earnings.tenths = 0;
    if (run.visits.size() == visits) break;
    run.visits.push_back({engine.activeSceneIndex(), engine.time().time, -1, engine.routines().Count(), ""});
  }
  return run;
}

std::string Route(const std::vector<Visit>& visits) {
  std::ostringstream out;
  for (const Visit& v : visits) out << v.scene << (v.finished >= 0 ? "+ " : " ");
  return out.str();
}

class WholeGame : public ::testing::TestWithParam<uint64_t> {};

TEST_P(WholeGame, PlaysEveryLevelInOrderThenRandomOnesWithACleanLog) {
  const WholeRun run = PlayTheWholeGame(GetParam());
  eng::Engine& engine = *run.engine;
  const int levels = engine.sceneCount() - 1;  // the start-up scene is no level
  const std::string route = Route(run.visits);
  ASSERT_EQ(run.visits.size(), static_cast<size_t>(levels + 1 + kRandomLevels)) << "route: " << route;

  // The list in order, each finished within ten minutes, then levels drawn at random,
  // never the one just played.
  for (size_t i = 0; i < run.visits.size(); ++i) {
    const Visit& v = run.visits[i];
    if (i == 0) {
      EXPECT_EQ(v.scene, 0) << route;
      continue;
    }
    if (i <= static_cast<size_t>(levels)) {
      EXPECT_EQ(v.scene, static_cast<int>(i)) << route;
    } else {
      EXPECT_GE(v.scene, 1) << route;
      EXPECT_NE(v.scene, run.visits[i - 1].scene) << route;
    }
    ASSERT_GE(v.finished, 0) << "scene " << v.scene << " not finished; route: " << route;
    EXPECT_LT(v.finished - v.arrived, kLimit) << "scene " << v.scene;
    // Gold goes on from level to level through the save, tenths aside.
    if (i >= 2) {
      EXPECT_EQ(v.goldAtStart, run.visits[i - 1].goldAtFinish) << "scene " << v.scene;
    }
    // Paying the target gate on arrival costs more than tidying the whole island pays.
    if (v.payNow >= 0) {
      EXPECT_GT(v.payNow, v.needSells) << "scene " << v.scene << "'s target gate";
    }
    std::cout << "[ scene " << v.scene << " ] " << v.finished - v.arrived << " s, " << v.note << ", earned " << v.earned
              << ", pay now " << v.payNow << "\n";
  }

  // A level met again starts with as many routines as the first time: nothing of the
  // levels in between kept running.
  std::map<int, size_t> firstRoutines;
  for (const Visit& v : run.visits) {
    auto [it, first] = firstRoutines.emplace(v.scene, v.routines);
    if (!first) {
      EXPECT_EQ(v.routines, it->second) << "routines on returning to scene " << v.scene;
    }
  }

  // The save carries what was finished and bought.
  const Quillfern::Utilities::SaveSystem save(engine);
  EXPECT_EQ(save.GetLevel(), levels + kRandomLevels) << "one level counted per Continue";
  EXPECT_TRUE(save.GetAllGamesPlayed(engine.sceneCount()));
  EXPECT_TRUE(save.FinaleShown()) << "the finale came after the list and was closed";
  EXPECT_EQ(save.GetTotals().islands, levels + kRandomLevels) << "each finish counted once";
  EXPECT_GT(save.GetTotals().litter, 0);
  EXPECT_GT(save.GetGolds(), 0) << "every level's gold spent, or never saved";
  for (auto mode : {game::ParameterMode::Capacity, game::ParameterMode::ToolPower, game::ParameterMode::ToolRange})
    EXPECT_GE(save.GetParameterLevel(mode), 1) << "upgrade " << static_cast<int>(mode) << " never bought";
  EXPECT_GE(save.GetParameterLevel(game::ParameterMode::MachineCapacity) +
                save.GetParameterLevel(game::ParameterMode::MachineSpeed),
            1)
      << "no machine upgrade";

  // No warning, no error: a handler left subscribed by an unloaded level is one.
  for (const eng::LogLine& line : engine.log().Lines())
    EXPECT_EQ(line.level, eng::LogLevel::Info) << eng::LogLevelName(line.level) << ": " << line.text;
  std::cout << "[ whole game seed " << GetParam() << " ] " << engine.time().time << " s; route " << route << "\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeGame, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
