// The first level teaches the loop one step at a time: the bot plays it from a fresh
// save and meets every hint of the level's tutorial in order, never two at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "game/core/EventManager.h"

namespace {

using Quillfern::Managers::EventManager;

struct Won {
  bool success = false;
  Won() { EventManager::Success.Subscribe(this, &Won::Success); }
  ~Won() { EventManager::Success.Unsubscribe(this, &Won::Success); }
  void Success() { success = true; }
};

TEST(FirstLevelTutorial, ShowsEachStepInTurnAndNeverTwoAtOnce) {
  tidy::GameConfig config;
  config.assetsDir = "assets";
  config.platform.name = "headless";
  auto engine = tidy::MakeGameEngine(config);
  Won won;
  engine->LoadSceneNow(1);
  eng::GameObject* panel = engine->activeScene().Find("Tutorial/Hints");
  ASSERT_NE(panel, nullptr);
  eng::Transform* hints = &panel->transform();
  tidy::Autoplay bot;
  bot.continueAfterSuccess = false;
  std::vector<std::string> shown;  // in the order they first came up
  while (!won.success && engine->time().time < 300) {
    eng::InputFrame input;
    bot(*engine, input);
    engine->Frame(1.0f / 30, input);
    int visible = 0;
    for (eng::Transform* hint : hints->children()) {
      if (!hint->gameObject().activeSelf()) continue;
      ++visible;
      if (shown.empty() || shown.back() != hint->gameObject().name()) shown.push_back(hint->gameObject().name());
    }
    ASSERT_LE(visible, 1) << "two hints at once at " << engine->time().time << " s";
  }
  ASSERT_TRUE(won.success);
  EXPECT_EQ(shown, (std::vector<std::string>{"Walk", "Sell", "Upgrade", "Gate", "Boat"}));
  for (eng::Transform* hint : hints->children())
    EXPECT_FALSE(hint->gameObject().activeSelf()) << hint->gameObject().name() << " still up after boarding";
}

}  // namespace
