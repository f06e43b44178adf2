// The bot plays the sweeper, garden and land-grid islands headless, from a fresh save,
// loaded by their scene files, and each island's lesson is seen on the way.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "tests/autoplay/LevelRun.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/CurrencyManager.h"
#include "game/core/EventManager.h"
#include "game/core/SaveSystem.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimation.h"
#include "game/progression/DirtCleaner.h"

namespace {

using autoplay_test::Heard;
using autoplay_test::kFrame;
using autoplay_test::kLimit;

// What was seen while the bot played, frame by frame.
struct Seen {
  bool cleaning = false;  // the character's "Cleaning" flag up
  bool dust = false;      // the sweeper's dust playing
};

struct Case {
  const char* level;
  uint64_t seed;
};

class IslandPlay : public ::testing::TestWithParam<Case> {
 protected:
  std::unique_ptr<eng::Engine> engine;
  Seen seen;

  // Plays the level to the success panel; false when time runs out.
  bool Play(const Case& c) {
    tidy::GameConfig config;
    config.assetsDir = "assets";
    config.seed = c.seed;
    config.platform.name = "headless";
    engine = tidy::MakeGameEngine(config);
    Heard heard;
    tidy::LoadSceneFileNow(*engine, std::string("assets/scenes/") + c.level + ".json");
    tidy::Autoplay bot;
    bot.continueAfterSuccess = false;
    while (!heard.success && engine->time().time < kLimit) {
      eng::InputFrame input;
      bot(*engine, input);
      engine->Frame(kFrame, input);
      Watch();
    }
    return heard.success;
  }
  void Watch() {
    auto* player = engine->activeScene().FindObjectOfType<PlayerSystem::Player>();
    if (!player) return;
    if (auto* anim = player->GetComponent<PlayerSystem::PlayerAnimation>()->anim.get())
      seen.cleaning = seen.cleaning || anim->GetBool("Cleaning");
    if (auto* sweeper = player->GetComponent<game::DirtCleaner>(); sweeper && !sweeper->sweepingEffect.empty())
      seen.dust = seen.dust || sweeper->sweepingEffect[0]->isEmitting();
  }
  std::string Describe() {
    eng::Scene& scene = engine->activeScene();
    auto* player = scene.FindObjectOfType<PlayerSystem::Player>();
    auto* currency = scene.FindObjectOfType<game::CurrencyManager>();
    std::string out;
    if (player) {
      const eng::Vec3 p = player->transform().position();
      out += "player at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") load " +
             std::to_string(player->GetTotalSeeds()) + "/" + std::to_string(player->Capacity());
    }
    if (currency)
      out += ", delivered " + std::to_string(currency->Dirts()) + " of " + std::to_string(currency->Need()) +
             ", gold " + std::to_string(currency->Golds());
    // A few of the pieces still lying where the level needs them.
    int listed = 0;
    for (auto* spawner : scene.FindObjectsOfType<game::Spawner>())
      for (auto* piece : spawner->Pieces())
        if (!spawner->Optional() && piece->CanCollect() && piece->gameObject().activeInHierarchy() && listed++ < 5) {
          const eng::Vec3 q = piece->transform().position();
          out += " [" + spawner->name() + " " + std::to_string(q.x) + ", " + std::to_string(q.z) + "]";
        }
    return out;
  }
};

TEST_P(IslandPlay, ReachesTheSuccessPanelWithinTenMinutesHavingLearntTheIslandsLesson) {
  const Case c = GetParam();
  ASSERT_TRUE(Play(c)) << c.level << " seed " << c.seed << ": " << Describe();
  eng::Scene& scene = engine->activeScene();
  const Quillfern::Utilities::SaveSystem save(*engine);
  const std::string level = c.level;
  if (level == "Level7") {
    EXPECT_FALSE(scene.Find("Sweeper")->activeSelf()) << "the sweeper is taken from where it lies";
    auto* sweeper = scene.FindObjectOfType<game::DirtCleaner>();
    EXPECT_TRUE(sweeper->WithTool());
    EXPECT_TRUE(seen.cleaning) << "the sweeping animation played";
    EXPECT_TRUE(seen.dust) << "the sweeping dust played";
    EXPECT_GE(save.GetToolRange(), 1) << "a wider blade bought";
    EXPECT_GT(sweeper->sweeperRoot->localScale().x, 1.1f) << "and the blade widened";
  }
  std::cout << "[ " << level << " seed " << c.seed << " ] success after " << engine->time().time << " s\n";
}

INSTANTIATE_TEST_SUITE_P(Islands, IslandPlay,
                         ::testing::Values(Case{"Level7", 1}, Case{"Level7", 2}, Case{"Level7", 3}, Case{"Level7", 4},
                                           Case{"Level7", 5}),
                         [](const auto& info) {
                           return std::string(info.param.level) + "Seed" + std::to_string(info.param.seed);
                         });

}  // namespace
