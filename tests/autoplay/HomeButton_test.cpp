// The home button turns orange for one reason a player can learn: the tank is full. It
// turned while most of the load was still flying in (island 5: orange at 15 of 35, with
// the number over the character still counting), so the bot plays islands 4 and 5 and
// each frame the button shows full, the tank holds its capacity.
#include <gtest/gtest.h>

#include <string>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "engine/anim/Animator.h"
#include "game/player/Player.h"
#include "tests/autoplay/LevelRun.h"

namespace {

using autoplay_test::Heard;
using autoplay_test::kFrame;

TEST(HomeButton, ShowsFullOnlyWhileTheTankHoldsItsCapacity) {
  for (const char* level : {"Level4", "Level5"}) {
    SCOPED_TRACE(level);
    auto engine = autoplay_test::FreshHeadlessGame();
    Heard heard;
    tidy::LoadSceneFileNow(*engine, std::string("assets/scenes/") + level + ".json");
    tidy::Autoplay bot;
    bot.continueAfterSuccess = false;
    int fullFrames = 0, early = 0;
    std::string first;
    while (!heard.success && engine->time().time < 90) {
      eng::InputFrame input;
      bot(*engine, input);
      engine->Frame(kFrame, input);
      auto* home = engine->activeScene().Find("Hud/Safe/Info/Home");
      auto* player = engine->activeScene().FindObjectOfType<PlayerSystem::Player>();
      if (!home || !player || !home->GetComponent<eng::Animator>()->GetBool("Full")) continue;
      ++fullFrames;
      if (player->GetTotalSeeds() >= player->Capacity()) continue;
      if (!early++)
        first = std::to_string(player->GetTotalSeeds()) + " of " + std::to_string(player->Capacity()) + " at " +
                std::to_string(engine->time().time) + " s";
    }
    EXPECT_GT(fullFrames, 0) << "the bot fills its tank";
    EXPECT_EQ(early, 0) << "the button showed full with the tank at " << first;
  }
}

}  // namespace
