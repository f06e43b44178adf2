// The bot plays each level headless, from a fresh save, until the success panel.
#include "apps/autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/tidyisles/GameSetup.h"
#include "apps/tidyisles/HeadlessRun.h"
#include "apps/tidyisles/Options.h"
#include "game/core/EventManager.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
#include "game/player/Player.h"
#include "game/progression/CreateComplementary.h"
#include "game/progression/CreateManager.h"
#include "game/progression/CreateZone.h"
#include "game/progression/GateSystem.h"
#include "game/stations/AiMachine.h"
#include "game/stations/Factory.h"
#include "game/stations/IdleMachine.h"
#include "game/stations/Station.h"
#include "game/stations/Vacume.h"
#include "tests/autoplay/LevelRun.h"

namespace {

using autoplay_test::Heard;
using autoplay_test::kFrame;
using autoplay_test::kLimit;
using Quillfern::Managers::EventManager;

struct Case {
  int level;
  uint64_t seed;
};

std::string Describe(eng::Engine& engine) {
  std::ostringstream out;
  eng::Scene& scene = engine.activeScene();
  auto* player = scene.FindObjectOfType<PlayerSystem::Player>();
  auto* currency = scene.FindObjectOfType<game::CurrencyManager>();
  if (player) {
    const eng::Vec3 p = player->transform().position();
    out << "player at (" << p.x << ", " << p.z << ") load " << player->GetTotalSeeds() << "/" << player->Capacity();
  }
  if (currency)
    out << ", delivered " << currency->Dirts() << " of " << currency->Need() << ", gold " << currency->Golds()
        << ", trash " << currency->Trashes();
  return out.str();
}

class LevelPlay : public ::testing::TestWithParam<Case> {};

// A headless game from a fresh save.
std::unique_ptr<eng::Engine> FreshGame(uint64_t seed) {
  tidy::GameConfig config;
  config.assetsDir = "assets";
  config.seed = seed;
  config.platform.name = "headless";
  return tidy::MakeGameEngine(config);
}

// The bot plays until the success panel or the time limit.
void PlayUntilSuccess(eng::Engine& engine, const Heard& heard) { autoplay_test::PlayToSuccess(engine, heard); }

TEST_P(LevelPlay, ReachesTheSuccessPanelWithinTenMinutes) {
  const Case c = GetParam();
  auto engine = FreshGame(c.seed);
  Heard heard;
  engine->LoadSceneNow(c.level);
  PlayUntilSuccess(*engine, heard);
  ASSERT_TRUE(heard.success) << "level " << c.level << " seed " << c.seed << ": " << Describe(*engine);
  // What each level is there to teach happened on the way.
  const Quillfern::Utilities::SaveSystem save(*engine);
  int upgrades = 0;
  for (auto mode : {game::ParameterMode::Capacity, game::ParameterMode::ToolPower, game::ParameterMode::ToolRange})
    upgrades += save.GetParameterLevel(mode);
  EXPECT_GE(upgrades, 1) << "no upgrade bought";
  if (c.level == 2) {
    EXPECT_GE(save.GetParameterLevel(game::ParameterMode::ToolPower), 1) << "the heavy junk wants a stronger tool";
    auto* way = engine->activeScene().Find("WayGate")->GetComponent<game::GateSystem>();
    EXPECT_TRUE(way->Exploded()) << "the way gate is paid with trash";
  }
  std::cout << "[ level " << c.level << " seed " << c.seed << " ] success after " << engine->time().time << " s\n";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlay,
                         ::testing::Values(Case{1, 1}, Case{1, 2}, Case{1, 3}, Case{1, 4}, Case{1, 5}, Case{2, 1},
                                           Case{2, 2}, Case{2, 3}, Case{2, 4}, Case{2, 5}, Case{3, 1}, Case{3, 2},
                                           Case{3, 3}, Case{3, 4}, Case{3, 5}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "Seed" + std::to_string(info.param.seed);
                         });

// The machine levels, loaded by their files: the bot finishes them and the machines did
// part of the work.
struct MachineCase {
  const char* scene;
  uint64_t seed;
};

class MachineLevelPlay : public ::testing::TestWithParam<MachineCase> {};

TEST_P(MachineLevelPlay, ReachesTheSuccessPanelWithTheMachinesHelping) {
  const MachineCase c = GetParam();
  auto engine = FreshGame(c.seed);
  Heard heard;
  tidy::LoadSceneFileNow(*engine, std::string("assets/scenes/") + c.scene + ".json");
  PlayUntilSuccess(*engine, heard);
  ASSERT_TRUE(heard.success) << c.scene << " seed " << c.seed << ": " << Describe(*engine);
  eng::Scene& scene = engine->activeScene();
  if (std::string(c.scene) == "Level5") {
    const Quillfern::Utilities::SaveSystem save(*engine);
    int robotGold = 0;
    for (auto* robot : scene.FindObjectsOfType<game::AiMachine>()) robotGold += robot->GoldEarned();
    EXPECT_GT(robotGold, 0) << "the robots earned gold";
    EXPECT_GT(scene.FindObjectOfType<game::IdleMachine>()->HandedOver(), 0) << "pieces from the idle machine";
    EXPECT_TRUE(scene.Find("RobotGarage")->activeSelf()) << "the garage was bought at its pad";
    EXPECT_TRUE(scene.Find("RobotWorkshop")->activeSelf()) << "and the robots' upgrade at its own";
    EXPECT_GE(save.GetParameterLevel(game::ParameterMode::MachineCapacity) +
                  save.GetParameterLevel(game::ParameterMode::MachineSpeed),
              1)
        << "a machine upgrade";
    std::cout << "robots earned " << robotGold << ", " << Describe(*engine) << "\n";
  }
  if (std::string(c.scene) == "Level6") {
    EXPECT_GT(scene.FindObjectOfType<game::Vacume>()->Swallowed(), 0);
    EXPECT_GT(scene.FindObjectOfType<game::Factory>()->Made(), 0) << "the factory's stack grew";
  }
  std::cout << "[ " << c.scene << " seed " << c.seed << " ] success after " << engine->time().time << " s\n";
}

INSTANTIATE_TEST_SUITE_P(Machines, MachineLevelPlay,
                         ::testing::Values(MachineCase{"Level5", 1}, MachineCase{"Level5", 2}, MachineCase{"Level5", 3},
                                           MachineCase{"Level5", 4}, MachineCase{"Level5", 5}, MachineCase{"Level6", 1},
                                           MachineCase{"Level6", 2}, MachineCase{"Level6", 3}, MachineCase{"Level6", 4},
                                           MachineCase{"Level6", 5}),
                         [](const auto& info) {
                           return std::string(info.param.scene) + "Seed" + std::to_string(info.param.seed);
                         });

// The build level, loaded by its file: trash to bricks, bricks into the landmarks, and
// the end gate opened by the finished build area rather than paid for.
struct BuildHeard : Heard {
  std::vector<std::string> order;  // the build area reaching 100 % and the end gate's opening
  BuildHeard() {
    EventManager::StarsPresetnChanged.Subscribe(this, &BuildHeard::Stars);
    EventManager::ExplodeTarget.Subscribe(this, &BuildHeard::Exploded);
  }
  ~BuildHeard() {
    EventManager::StarsPresetnChanged.Unsubscribe(this, &BuildHeard::Stars);
    EventManager::ExplodeTarget.Unsubscribe(this, &BuildHeard::Exploded);
  }
  void Stars(float present) {
    if (present >= 1) order.push_back("built");
  }
  void Exploded(game::GateSystem* gate) {
    if (gate && gate->EndMode()) order.push_back("end gate announced");
  }
};

// Every landmark stands, and the end gate opened because of it, not by payment.
void ExpectBuiltThenEndGate(eng::Scene& scene, const BuildHeard& heard) {
  auto* area = scene.FindObjectOfType<CreateSystem::CreateManager>();
  ASSERT_NE(area, nullptr);
  EXPECT_FLOAT_EQ(area->TotalPresent(), 1);
  for (const auto& zone : area->Zones()) EXPECT_FALSE(zone->CanCreate()) << zone->name() << " left unbuilt";
  EXPECT_TRUE(scene.Find("EndGate")->GetComponent<game::GateSystem>()->Exploded());
  EXPECT_EQ(heard.order, (std::vector<std::string>{"built", "end gate announced"}))
      << "the end gate opens by the build area's completion, announced, not by payment";
}

class BuildLevelPlay : public ::testing::TestWithParam<uint64_t> {};

TEST_P(BuildLevelPlay, BuildsEveryLandmarkAndSailsOffWithinTenMinutes) {
  auto engine = FreshGame(GetParam());
  BuildHeard heard;
  tidy::LoadSceneFileNow(*engine, "assets/scenes/Level4.json");
  PlayUntilSuccess(*engine, heard);
  ASSERT_TRUE(heard.success) << "seed " << GetParam() << ": " << Describe(*engine);
  eng::Scene& scene = engine->activeScene();
  ExpectBuiltThenEndGate(scene, heard);
  EXPECT_TRUE(scene.FindObjectOfType<CreateSystem::CreateComplementary>()->Celebrating()) << "the show played";
  std::cout << "[ build level seed " << GetParam() << " ] success after " << engine->time().time << " s\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, BuildLevelPlay, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// The finale, loaded by its file: every loop at once. The robots and the idle machine
// earn part of the gold, trash opens the star gate and turns into bricks,
// and the end gate opens when the four landmarks stand.
class FinaleLevelPlay : public ::testing::TestWithParam<uint64_t> {};

TEST_P(FinaleLevelPlay, CombinesTheLoopsAndSailsOffWithinTenMinutes) {
  auto engine = FreshGame(GetParam());
  BuildHeard heard;
  tidy::LoadSceneFileNow(*engine, "assets/scenes/Level10.json");
  PlayUntilSuccess(*engine, heard);
  ASSERT_TRUE(heard.success) << "seed " << GetParam() << ": " << Describe(*engine);
  eng::Scene& scene = engine->activeScene();
  int robotGold = 0;
  for (auto* robot : scene.FindObjectsOfType<game::AiMachine>()) robotGold += robot->GoldEarned();
  EXPECT_GT(robotGold, 0) << "the robots earned gold";
  EXPECT_GT(scene.FindObjectOfType<game::IdleMachine>()->HandedOver(), 0) << "pieces from the idle machine";
  EXPECT_TRUE(scene.Find("RobotGarage")->activeSelf()) << "the garage was bought at its pad";
  EXPECT_TRUE(scene.Find("StarGate")->GetComponent<game::GateSystem>()->Exploded()) << "the star gate was paid";
  ExpectBuiltThenEndGate(scene, heard);
  std::cout << "[ finale seed " << GetParam() << " ] success after " << engine->time().time << " s, robots earned "
            << robotGold << "\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FinaleLevelPlay, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// From a first start on a phone: consent first, the first level, then Continue on the
// success panel leads to the second.
TEST(Autoplay, AnswersConsentAndGoesOnFromTheSuccessPanel) {
  tidy::GameConfig config;
  config.assetsDir = "assets";
  config.platform.name = "headless";
  config.platform.isPhone = true;
  auto engine = tidy::MakeGameEngine(config);
  engine->LoadSceneNow(0);
  tidy::Autoplay bot;
  while (engine->activeSceneIndex() != 2 && engine->time().time < kLimit) {
    eng::InputFrame input;
    bot(*engine, input);
    engine->Frame(kFrame, input);
  }
  EXPECT_EQ(engine->activeSceneIndex(), 2) << Describe(*engine);
}

// Level after level, the bot waits on each success panel as a person would before
// pressing Continue, however the new level's objects happen to lie in memory.
TEST(Autoplay, WaitsOnEverySuccessPanelBeforeGoingOn) {
  tidy::GameConfig config;
  config.assetsDir = "assets";
  config.platform.name = "headless";
  auto engine = tidy::MakeGameEngine(config);
  engine->LoadSceneNow(1);
  tidy::Autoplay bot;
  Heard heard;
  double successAt = -1;
  std::vector<double> waits;
  const int levels = engine->sceneCount() - 1;
  while (static_cast<int>(waits.size()) < levels && engine->time().time < kLimit * levels) {
    eng::InputFrame input;
    bot(*engine, input);
    const uint64_t loads = engine->sceneLoads();
    engine->Frame(kFrame, input);
    if (heard.success && successAt < 0) successAt = engine->time().time;
    if (engine->sceneLoads() != loads) {
      ASSERT_GE(successAt, 0) << "a level left before its success";
      waits.push_back(engine->time().time - successAt);
      heard.success = false;
      successAt = -1;
    }
  }
  ASSERT_EQ(static_cast<int>(waits.size()), levels) << Describe(*engine);
  for (size_t i = 0; i < waits.size(); ++i) EXPECT_GT(waits[i], 2.0) << "Continue after level " << i + 1;
}

// The player's own touches while the bot holds the joystick (in the browser, the touch
// that lets the page vibrate): a tap and a short hold. The bot plays on through them.
TEST(Autoplay, PlaysOnThroughTouchesOfThePlayersOwn) {
  auto engine = FreshGame(1);
  Heard heard;
  engine->LoadSceneNow(1);
  tidy::Autoplay bot;
  bot.continueAfterSuccess = false;
  const eng::Vec2 corner{60, 1840};
  while (!heard.success && engine->time().time < kLimit) {
    const int64_t frame = engine->time().frameCount;
    eng::InputFrame input;
    if (frame == 150) input.pointer = {.down = true, .up = true, .held = false, .position = corner};
    if (frame == 400) input.pointer = {.down = true, .up = false, .held = true, .position = corner};
    if (frame > 400 && frame < 420) input.pointer = {.down = false, .up = false, .held = true, .position = corner};
    if (frame == 420) input.pointer = {.down = false, .up = true, .held = false, .position = corner};
    bot(*engine, input);
    engine->Frame(kFrame, input);
  }
  EXPECT_TRUE(heard.success) << Describe(*engine);
}

// The runner's --autoplay plugs the bot into the headless loop.
TEST(Autoplay, RunsInTheHeadlessRunner) {
  const tidy::Options options =
      tidy::ParseOptions({"--headless", "--level", "1", "--autoplay", "--seconds", "200", "--dt", "0.0333", "--trace"});
  std::ostringstream out, err;
  ASSERT_EQ(tidy::RunHeadless(options, std::filesystem::current_path(), out, err), tidy::kExitOk) << err.str();
  EXPECT_NE(out.str().find("event Success()"), std::string::npos) << "no success in the trace";
  EXPECT_NE(out.str().find("event OnBoat(Pier)"), std::string::npos);
}

}  // namespace
