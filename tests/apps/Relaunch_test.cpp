// Quitting and starting again, as a phone does when the page is reloaded or the app is
// closed: the same saved store, a new program, the start-up scene. The player comes back
// to the island they were on, and the islands of the list each come exactly once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/tidyisles/GameSetup.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventManager.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/progression/CreateZone.h"
#include "game/progression/GateSystem.h"
#include "game/progression/Land.h"
#include "game/progression/LandCreator.h"
#include "game/progression/LandParts.h"
#include "game/stations/Station.h"
#include "game/ui/UiManager.h"

namespace {

using Quillfern::Managers::EventManager;
using Quillfern::Utilities::SaveSystem;

constexpr float kFrame = 1.0f / 30;

struct Relaunch : ::testing::Test {
  std::shared_ptr<eng::Prefs> store = std::make_shared<eng::MemoryPrefs>();
  std::unique_ptr<eng::Engine> engine;
  uint64_t launches = 0;

  // A new program on the same store, run until start-up has loaded a level.
  int Launch() {
    engine.reset();
    tidy::GameConfig config;
    config.assetsDir = std::filesystem::path(TIDY_SOURCE_DIR) / "assets";
    config.prefs = store;
    config.seed = ++launches;  // each run of the program draws its own numbers
    engine = tidy::MakeGameEngine(config);
    engine->LoadSceneNow(0);
    for (int i = 0; i < 30 && engine->activeSceneIndex() == 0; ++i) engine->Frame(kFrame);
    Play(5);  // the level's components start
    return engine->activeSceneIndex();
  }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) engine->Frame(kFrame);
  }
  // Start-up on the given island, as a player who finished the ones before it.
  int LaunchOn(int island) {
    store->SetInt("Level", island - 1);
    return Launch();
  }
  template <class T>
  T* Find() {
    return engine->activeScene().FindObjectOfType<T>();
  }
  game::GateSystem* Gate(const std::string& name) {
    eng::GameObject* object = engine->activeScene().Find(name);
    return object ? object->GetComponent<game::GateSystem>() : nullptr;
  }
  int Gold() { return SaveSystem(*engine).GetGolds(); }
  void Press(const std::string& button) {
    eng::InputFrame input;
    input.pressedButtons.push_back(button);
    engine->Frame(kFrame, input);
    Play(10);
  }
};

// Every island is left once mid-play; the even ones are then finished and continued,
// the odd ones quit on their success panel, which counts as having moved on.
TEST_F(Relaunch, ARestartInsideEveryIslandPlaysEachIslandOnceAndInOrder) {
  int island = Launch();
  const int levels = engine->sceneCount() - 1;
  std::vector<int> played;
  while (static_cast<int>(played.size()) < levels) {
    played.push_back(island);
    Play(60);
    ASSERT_EQ(Launch(), island) << "a restart mid-island comes back to it";
    EXPECT_EQ(SaveSystem(*engine).GetLevel(), island - 1) << "the counter keeps its meaning";
    EventManager::OnSuccess();
    Play(10);
    const int next = island % 2 == 0 ? (Press("Continue"), engine->activeSceneIndex()) : Launch();
    ASSERT_NE(next, island) << "island " << island << " would be played twice";
    island = next;
  }
  std::vector<int> list;
  for (int i = 1; i <= levels; ++i) list.push_back(i);
  EXPECT_EQ(played, list);
  EXPECT_TRUE(SaveSystem(*engine).GetAllGamesPlayed(engine->sceneCount())) << "random islands after the list";
}

// After the list, the level drawn at random is the one a restart comes back to; the
// finale waits on the first of them until it is closed.
TEST_F(Relaunch, ARestartDuringARandomLevelComesBackToTheLevelDrawn) {
  const int drawn = LaunchOn(11);  // all ten finished
  ASSERT_GE(drawn, 1);
  EXPECT_TRUE(engine->activeScene().Find("Hud/Finale")->activeSelf());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Launch(), drawn) << "restart " << i;
  EXPECT_TRUE(engine->activeScene().Find("Hud/Finale")->activeSelf()) << "not closed yet";
  Press("KeepTidying");
  EventManager::OnSuccess();
  Play(10);
  Press("Continue");
  const int next = engine->activeSceneIndex();
  EXPECT_NE(next, drawn);
  EXPECT_EQ(Launch(), next);
  EXPECT_FALSE(engine->activeScene().Find("Hud/Finale")->activeSelf()) << "seen once";
}

// Retry on a success panel replays that island: a restart during the replay comes back
// to it, its finish moves on as the first did, and the island is counted once.
TEST_F(Relaunch, ARetryIsAReplayOfTheIslandThatARestartResumes) {
  ASSERT_EQ(LaunchOn(3), 3);
  EventManager::OnSuccess();
  Play(10);
  Press("Retry");
  ASSERT_EQ(engine->activeSceneIndex(), 3);
  Play(30);
  EXPECT_EQ(Launch(), 3) << "quit during the replay";
  EXPECT_EQ(Launch(), 3) << "and again";
  EventManager::OnSuccess();
  Play(10);
  EXPECT_EQ(SaveSystem(*engine).GetTotals().islands, 1) << "a replay is no second island";
  EXPECT_EQ(Launch(), 4) << "quit on the replay's success panel: on to the next";
  EXPECT_EQ(SaveSystem(*engine).GetLevel(), 3);
  EventManager::OnSuccess();
  Play(10);
  Press("Continue");
  EXPECT_EQ(engine->activeSceneIndex(), 5);
  EXPECT_EQ(SaveSystem(*engine).GetTotals().islands, 2);
}

// A save of the old program: three islands finished, the fourth being played.
TEST_F(Relaunch, AnOldSaveResumesTheIslandAfterTheFinishedOnes) {
  store->SetInt("Level", 3);
  store->SetInt("Gold", 40);
  EXPECT_EQ(Launch(), 4);
  EXPECT_EQ(SaveSystem(*engine).GetLevel(), 3);
  EXPECT_EQ(SaveSystem(*engine).GetGolds(), 40);
}

// Island 2: trash bags pay the way gate, gold the target gate. Both stay open when the
// island is started again, and neither can be paid again.
TEST_F(Relaunch, PaidGatesStayOpenThroughARestartAndAreNeverPaidTwice) {
  store->SetInt("Gold", 500);
  ASSERT_EQ(LaunchOn(2), 2);
  game::GateSystem* way = Gate("WayGate");
  game::GateSystem* target = Gate("TargetGate");
  ASSERT_TRUE(way && target);
  for (int i = 0; i < way->Price(); ++i) EventManager::OnItemCollected(game::CollectedMode::Trash);
  auto* hud = Find<game::UiManager>();
  EventManager::OnGate(true, way);
  hud->OnClickPayGate();
  EventManager::OnGate(true, target);
  hud->OnClickPayGate();
  ASSERT_TRUE(way->Exploded() && target->Exploded());
  Play(30);
  const int goldAfter = Gold();
  ASSERT_LT(goldAfter, 500) << "the target gate was paid in gold";

  ASSERT_EQ(Launch(), 2);
  way = Gate("WayGate");
  target = Gate("TargetGate");
  EXPECT_TRUE(way->Exploded()) << "paid with trash bags before the restart";
  EXPECT_TRUE(target->Exploded()) << "paid with gold before the restart";
  hud = Find<game::UiManager>();
  EventManager::OnGate(true, target);
  hud->OnClickPayGate();
  Play(10);
  EXPECT_EQ(Gold(), goldAfter) << "no second charge";

  ASSERT_TRUE(SaveSystem(*engine).GatePaid(engine->activeSceneName(), "WayGate"));
  EventManager::OnSuccess();  // finished: a later visit of the island starts it closed
  Play(5);
  EXPECT_FALSE(SaveSystem(*engine).GatePaid(engine->activeSceneName(), "WayGate"));
}

// Island 4 builds landmarks behind its target gate: once the gate is paid the HUD trades
// the litter's progress bar for the landmarks' stars, and a restart keeps it so.
TEST_F(Relaunch, APaidTargetGateTurnsTheHudToTheLandmarksBeforeAndAfterARestart) {
  store->SetInt("Gold", 1000);
  ASSERT_EQ(LaunchOn(4), 4);
  auto showsStars = [&] {
    auto* hud = Find<game::UiManager>();
    return hud->starsPanel->activeSelf() && !hud->presentPanel->activeSelf();
  };
  ASSERT_FALSE(showsStars()) << "the litter's progress first";
  game::GateSystem* gate = Gate("TargetGate");
  EventManager::OnGate(true, gate);
  Find<game::UiManager>()->OnClickPayGate();
  Play(5);
  ASSERT_TRUE(gate->Exploded());
  EXPECT_TRUE(showsStars()) << "paid at the HUD";

  ASSERT_EQ(Launch(), 4);
  ASSERT_TRUE(Gate("TargetGate")->Exploded());
  EXPECT_TRUE(showsStars()) << "opened before the restart";
}

// Island 5: the robot garage bought on its pad is still standing after a restart.
TEST_F(Relaunch, ABoughtStationIsStillBoughtAfterARestart) {
  store->SetInt("Gold", 200);
  ASSERT_EQ(LaunchOn(5), 5);
  eng::GameObject* garage = engine->activeScene().Find("RobotGarage");
  ASSERT_NE(garage, nullptr);
  ASSERT_FALSE(garage->activeSelf()) << "for sale at the start";
  auto* station = garage->GetComponent<game::Station>();
  auto* hud = Find<game::UiManager>();
  hud->OnUnlockStation(station->mode, station, true);
  hud->OnUnlockStation();
  Play(30);
  const int goldAfter = Gold();
  EXPECT_EQ(goldAfter, 200 - station->unlockPrice);

  ASSERT_EQ(Launch(), 5);
  Play(90);
  EXPECT_TRUE(engine->activeScene().Find("RobotGarage")->activeSelf());
  EXPECT_FALSE(engine->activeScene().Find("GaragePad")->activeSelf()) << "its pad sank";
  EXPECT_EQ(Gold(), goldAfter);
}

// Island 4: bricks laid in a landmark stay laid.
TEST_F(Relaunch, BricksGivenToALandmarkStayThroughARestart) {
  ASSERT_EQ(LaunchOn(4), 4);
  auto* zone = Find<CreateSystem::CreateZone>();
  ASSERT_NE(zone, nullptr);
  const std::string path = eng::ObjectPath(zone->gameObject());
  const int given = std::min(3, zone->Need() - 1);
  for (int i = 0; i < given; ++i) {
    EventManager::OnGetBrick();
    zone->Collect();
  }
  ASSERT_EQ(zone->Collected(), given);

  ASSERT_EQ(Launch(), 4);
  Play(5);
  eng::GameObject* again = engine->activeScene().Find(path);
  ASSERT_NE(again, nullptr) << path;
  EXPECT_EQ(again->GetComponent<CreateSystem::CreateZone>()->Collected(), given);
}

// The success panel's time and gold count the island's play before a restart too.
TEST_F(Relaunch, TheIslandsTimeAndGoldGoOnThroughARestart) {
  ASSERT_EQ(LaunchOn(3), 3);
  EventManager::OnItemCollected(game::CollectedMode::Coin);
  const int coin = Find<game::CurrencyManager>()->GoldsEarned();
  ASSERT_GT(coin, 0);
  Play(12 * 30);
  ASSERT_EQ(Launch(), 3);
  Play(6 * 30);
  EventManager::OnSuccess();
  const SaveSystem::Totals totals = SaveSystem(*engine).GetTotals();
  EXPECT_GE(totals.seconds, 15) << "about 10 s kept from before the restart, 6 s after";
  EXPECT_LE(totals.seconds, 19);
  EXPECT_EQ(totals.gold, coin);
}

// Island 9: land tiles bought with gold are laid again, in their places.
TEST_F(Relaunch, BoughtLandTilesStayThroughARestart) {
  store->SetInt("Gold", 100);
  ASSERT_EQ(LaunchOn(9), 9);
  auto* grid = Find<LandSystem::LandCreator>();
  ASSERT_NE(grid, nullptr);
  auto freeSide = [&](const LandSystem::Land& tile) {
    for (const auto& side : tile.AllParts())
      if (side && !side->Busy()) return side.get();
    return static_cast<LandSystem::LandParts*>(nullptr);
  };
  grid->OnClick(freeSide(*grid->AllLands()[0]));
  Play(30);
  grid->OnClick(freeSide(*grid->AllLands()[1]));
  Play(30);
  ASSERT_EQ(grid->AllLands().size(), 3u);
  std::vector<eng::Vec3> places;
  for (const auto& tile : grid->AllLands()) places.push_back(tile->RestPosition());
  const int goldAfter = Gold();
  ASSERT_LT(goldAfter, 100);

  ASSERT_EQ(Launch(), 9);
  grid = Find<LandSystem::LandCreator>();
  ASSERT_EQ(grid->AllLands().size(), 3u);
  for (size_t i = 0; i < places.size(); ++i)
    EXPECT_LT(eng::Distance(grid->AllLands()[i]->RestPosition(), places[i]), 0.01f) << "tile " << i;
  EXPECT_EQ(Gold(), goldAfter);
}

}  // namespace
