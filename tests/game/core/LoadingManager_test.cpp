// The level sequence: levels in list order once, then random levels; and start-up.
#include "game/core/LoadingManager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Initialize.h"
#include "game/core/SaveSystem.h"
#include "game/core/VibrationManager.h"

using Quillfern::Initializer::Initialize;
using Quillfern::Managers::LoadingManager;
using Quillfern::Utilities::SaveSystem;

namespace {
// Runs the level sequence on an in-memory store and a made-up scene list. The store is provided to
// the engine and also wrapped by `save`, so a test can write a key directly and read back what
// LoadingManager or Initialize made of it. A test calls Scenes first, then requests a load, then
// calls RunLoads, because a request is carried out by later frames. Throughout, the "Level"
// counter is the number of levels finished, so ordered play loads scene counter + 1.
struct Sequence : ::testing::Test {
  eng::Engine engine;
  eng::Prefs& prefs = engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
  SaveSystem save{&prefs};

  // `count` includes the start-up scene at index 0, so Scenes(8, 1) gives Startup and Level1 to
  // Level7, with Level1 active. LoadSceneNow switches without running a frame, which keeps the
  // set-up apart from the load under test.
  void Scenes(int count, int active) {
    std::vector<eng::SceneEntry> list;
    for (int i = 0; i < count; ++i) list.push_back({i == 0 ? "Startup" : "Level" + std::to_string(i), ""});
    engine.SetSceneList(list);
    engine.LoadSceneNow(active);
  }
  // Runs frames until a requested load has happened (or a second has passed).
  void RunLoads() {
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);
  }
};
}  // namespace

TEST_F(Sequence, LevelsFollowTheListThenTurnRandomForGood) {
  Scenes(8, 1);
  EXPECT_EQ(LoadingManager::GetLevel(engine), 1);
  LoadingManager::NextScene(engine);
  RunLoads();
  EXPECT_EQ(save.GetLevel(), 1);
  EXPECT_EQ(engine.activeSceneIndex(), 2);
  EXPECT_TRUE(engine.log().Contains("Level To Load ? 2", eng::LogLevel::Info));

  // Scene 7 is the last of 8. Leaving it raises the counter to 7, and scene 8 does not exist, so
  // the list is recorded as played and a random level other than 7 is loaded.
  prefs.SetInt("Level", 6);
  engine.LoadSceneNow(7);
  LoadingManager::NextScene(engine);
  RunLoads();
  EXPECT_EQ(save.GetLevel(), 7);
  EXPECT_TRUE(save.GetAllGamesPlayed(8));
  EXPECT_GE(engine.activeSceneIndex(), 1);
  EXPECT_NE(engine.activeSceneIndex(), 7);

  // A counter of 0 would mean level 1 in ordered play, but the record for 8 scenes now takes
  // precedence.
  prefs.SetInt("Level", 0);
  for (int i = 0; i < 20; ++i) EXPECT_GE(LoadingManager::GetLevel(engine), 1) << "random whatever the counter";
}

TEST_F(Sequence, AGrownListResumesTheOrderedSequence) {
  Scenes(8, 7);
  prefs.SetInt("Level", 7);
  save.SetAllGamesPlayed(8);
  // The record was made for 8 scenes and does not count for 10, so the counter of 7 leads to scene
  // 8 again.
  Scenes(10, 7);
  EXPECT_EQ(LoadingManager::GetLevel(engine), 8);
}

TEST_F(Sequence, RandomLevelsAreNeverStartUpNorTheActiveScene) {
  struct Case {
    int scenes, active;
    std::set<int> allowed;
  } cases[] = {
      {8, 5, {1, 2, 3, 4, 6, 7}},
      {8, 1, {2, 3, 4, 5, 6, 7}},
      {8, 0, {1, 2, 3, 4, 5, 6, 7}},
      {4, 2, {1, 3}},
      {4, 3, {1, 2}},
      {3, 1, {2}},
      {3, 2, {1}},
      {2, 1, {1}},  // the only level there is
      {1, 0, {0}},  // no level at all
  };
  for (auto& c : cases) {
    Scenes(c.scenes, c.active);
    std::set<int> seen;
    // Comparing whole sets also requires each allowed level to turn up. With seven candidates
    // drawn evenly, 400 draws miss one with a chance far below one in a billion.
    for (int i = 0; i < 400; ++i) seen.insert(LoadingManager::RandomLevel(engine));
    EXPECT_EQ(seen, c.allowed) << c.scenes << " scenes, active " << c.active;
  }
}

TEST_F(Sequence, RetryReloadsTheSameSceneAndKeepsTheCounter) {
  Scenes(8, 3);
  prefs.SetInt("Level", 2);
  // The index is 3 before and after, so only the loss of an object made at run time shows that the
  // scene was really reloaded.
  engine.activeScene().CreateObject("Marker");
  LoadingManager::Retry(engine);
  RunLoads();
  EXPECT_EQ(engine.activeSceneIndex(), 3);
  EXPECT_EQ(engine.activeScene().Find("Marker"), nullptr) << "loaded anew";
  EXPECT_EQ(save.GetLevel(), 2);
}

// The counter is the number of levels finished, so start-up goes on with the one after
// them, as Continue would; one finished but not yet left counts as left.
TEST_F(Sequence, StartUpLoadsTheLevelBeingPlayed) {
  // For example, {3, false} resumes scene 4 and leaves the counter at 3, while {3, true} first
  // counts the finished level, giving counter 4 and scene 5. From counter 7 on, the 8 scenes hold
  // no next level, so the choice is random.
  struct Case {
    int level;
    bool finished;
    int scene;  // -1: any level but start-up
    int levelAfter;
  } cases[] = {{0, false, 1, 0}, {1, false, 2, 1}, {3, false, 4, 3},  {6, false, 7, 6},  {0, true, 2, 1},
               {3, true, 5, 4},  {6, true, -1, 7}, {7, false, -1, 7}, {8, false, -1, 8}, {40, false, -1, 40}};
  for (auto& c : cases) {
    // Clears the record of a played list too, which would otherwise make later rows random.
    prefs.DeleteAll();
    prefs.SetInt("Level", c.level);
    if (c.finished) save.SetLevelFinished();
    Scenes(8, 0);
    engine.activeScene().CreateObject("Initialize")->AddComponent<Initialize>();
    engine.Frame(0.05f);
    EXPECT_EQ(engine.activeSceneIndex(), 0) << "waits 0.1 s";
    RunLoads();
    if (c.scene >= 0) {
      EXPECT_EQ(engine.activeSceneIndex(), c.scene) << c.level;
    } else {
      EXPECT_GE(engine.activeSceneIndex(), 1) << c.level;
    }
    EXPECT_EQ(save.GetLevel(), c.levelAfter) << c.level;
    // The flag is used up when the counter moves, so another start does not count the same level
    // twice.
    EXPECT_FALSE(save.LevelFinished()) << c.level;
    EXPECT_EQ(engine.time().targetFrameRate, 60);
  }
  EXPECT_EQ(engine.log().Count(eng::LogLevel::Error), 0);
}

TEST_F(Sequence, StartUpInitialisesTheManagersInOrder) {
  Scenes(8, 0);
  auto* haptics = engine.activeScene().CreateObject("Haptics")->AddComponent<Quillfern::Managers::VibrationManager>();
  auto* other = engine.activeScene().CreateObject("Other")->AddComponent<Quillfern::Managers::VibrationManager>();
  auto* init = engine.activeScene().CreateObject("Initialize")->AddComponent<Initialize>();
  init->managers = {haptics, other};
  // A short frame initialises the managers but stays within the 0.1 s wait, so they can be checked
  // before start-up is left.
  engine.Frame(0.01f);
  EXPECT_EQ(haptics->managerName, "Unknown Manager (Haptics)");
  EXPECT_EQ(Quillfern::Managers::VibrationManager::instance.get(), other) << "the last one initialised";
  RunLoads();
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  EXPECT_NE(Quillfern::Managers::VibrationManager::instance.get(), nullptr) << "managers outlive start-up";
}

TEST_F(Sequence, StartUpWithoutLevelsSaysSoAndStays) {
  Scenes(1, 0);
  engine.activeScene().CreateObject("Initialize")->AddComponent<Initialize>();
  RunLoads();
  EXPECT_EQ(engine.activeSceneIndex(), 0);
  EXPECT_TRUE(engine.log().Contains("The scene list has no level to load", eng::LogLevel::Error));
}

TEST_F(Sequence, FinishingALevelForgetsItsPurchasesAddsItsFiguresAndContinueMovesOn) {
  Scenes(8, 3);
  prefs.SetInt("Level", 2);
  // Scene 3 is named Level3 by Scenes, so finishing it must clear the first record and leave the
  // second alone.
  save.SavePaidGate("Level3", "WayGate");
  save.SavePaidGate("Level4", "WayGate");
  LoadingManager::FinishLevel(engine, {.islands = 1, .litter = 150, .gold = 20, .landmarks = 1, .seconds = 90});
  EXPECT_TRUE(save.LevelFinished());
  EXPECT_FALSE(save.GatePaid("Level3", "WayGate")) << "a later visit starts it anew";
  EXPECT_TRUE(save.GatePaid("Level4", "WayGate"));
  EXPECT_EQ(save.GetTotals().litter, 150);
  EXPECT_EQ(save.GetLevel(), 2) << "the counter moves only on leaving";

  // Leaving raises the counter from 2 to 3, hence scene 4, and clears the finished flag.
  LoadingManager::NextScene(engine);
  RunLoads();
  EXPECT_EQ(engine.activeSceneIndex(), 4);
  EXPECT_FALSE(save.LevelFinished());
}
