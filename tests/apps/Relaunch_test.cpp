// Quitting and starting again, as a phone does when the page is reloaded or the app is
// closed: the same saved store, a new program, the start-up scene. The player comes back
// to the island they were on, and the islands of the list each come exactly once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/tidyisles/GameSetup.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventManager.h"
#include "game/core/SaveSystem.h"

namespace {

using Quillfern::Managers::EventManager;
using Quillfern::Utilities::SaveSystem;

constexpr float kFrame = 1.0f / 30;

struct Relaunch : ::testing::Test {
  std::shared_ptr<eng::Prefs> store = std::make_shared<eng::MemoryPrefs>();
  std::unique_ptr<eng::Engine> engine;

  // A new program on the same store, run until start-up has loaded a level.
  int Launch() {
    engine.reset();
    tidy::GameConfig config;
    config.assetsDir = std::filesystem::path(TIDY_SOURCE_DIR) / "assets";
    config.prefs = store;
    engine = tidy::MakeGameEngine(config);
    engine->LoadSceneNow(0);
    for (int i = 0; i < 30 && engine->activeSceneIndex() == 0; ++i) engine->Frame(kFrame);
    Play(5);  // the level's components start
    return engine->activeSceneIndex();
  }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) engine->Frame(kFrame);
  }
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

// A save of the old program: three islands finished, the fourth being played.
TEST_F(Relaunch, AnOldSaveResumesTheIslandAfterTheFinishedOnes) {
  store->SetInt("Level", 3);
  store->SetInt("Gold", 40);
  EXPECT_EQ(Launch(), 4);
  EXPECT_EQ(SaveSystem(*engine).GetLevel(), 3);
  EXPECT_EQ(SaveSystem(*engine).GetGolds(), 40);
}

}  // namespace
