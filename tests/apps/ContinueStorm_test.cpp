// Presses faster than a scene load: Continue five times in one frame and twice more in
// the next (a second finger, a fast double tap, a scripted storm) leaves the level once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/tidyisles/GameSetup.h"
#include "game/core/EventManager.h"
#include "game/core/SaveSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60;

TEST(ContinueStorm, ManyPressesBeforeTheLoadAdvanceTheSavedLevelOnce) {
  tidy::GameConfig config;
  config.assetsDir = std::filesystem::path(TIDY_SOURCE_DIR) / "assets";
  auto engine = tidy::MakeGameEngine(config);
  engine->LoadSceneNow(1);
  for (int i = 0; i < 30; ++i) engine->Frame(kFrame);
  const Quillfern::Utilities::SaveSystem save(*engine);
  const int level = save.GetLevel();
  const uint64_t loads = engine->sceneLoads();

  Quillfern::Managers::EventManager::OnSuccess();  // the success card with Continue
  for (int i = 0; i < 5; ++i) engine->Frame(kFrame);
  eng::InputFrame storm, again;
  storm.pressedButtons.assign(5, "Continue");
  again.pressedButtons.assign(2, "Continue");
  engine->Frame(kFrame, storm);
  engine->Frame(kFrame, again);
  for (int i = 0; i < 30; ++i) engine->Frame(kFrame);

  EXPECT_EQ(save.GetLevel(), level + 1);
  EXPECT_EQ(engine->sceneLoads(), loads + 1);
  EXPECT_EQ(engine->activeSceneIndex(), 2);
}

}  // namespace
