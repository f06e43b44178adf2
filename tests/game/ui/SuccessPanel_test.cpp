// The success panel tells what the island came to: the share tidied, the gold earned and
// the time, with one star per quarter tidied; the island's figures join the saved totals
// that the finale shows once, when the levels start coming at random.
#include <gtest/gtest.h>

#include "game/core/LoadingManager.h"
#include "game/player/Player.h"
#include "tests/game/ui/HudRig.h"

namespace hud_test {
namespace {

using Quillfern::Utilities::SaveSystem;

int LitStars(const UiManager& hud) {
  int lit = 0;
  for (const auto& star : hud.successStars) lit += star->color == UiManager::kStarEarned ? 1 : 0;
  return lit;
}

struct Share {
  int need, delivered, percent, stars;
};

struct SuccessStars : Hud, ::testing::WithParamInterface<Share> {};

// 12 % sold and the gate bought is no four-star island.
TEST_P(SuccessStars, OneStarPerQuarterOfTheIslandTidied) {
  const Share c = GetParam();
  Begin();
  currency->SetTotal(c.need);
  currency->DoProgress(c.delivered);
  EventManager::OnSuccess();
  EXPECT_EQ(hud->SuccessStars(), c.stars);
  EXPECT_EQ(LitStars(*hud), c.stars);
  EXPECT_EQ(hud->successTidied->text, "Tidied " + std::to_string(c.percent) + "% of the island");
}

INSTANTIATE_TEST_SUITE_P(Shares, SuccessStars,
                         ::testing::Values(Share{172, 21, 12, 0}, Share{100, 25, 25, 1}, Share{100, 74, 74, 2},
                                           Share{200, 199, 99, 3}, Share{100, 100, 100, 4}, Share{100, 130, 100, 4}));

TEST_F(Hud, SuccessShowsTheIslandsGoldAndTimeAndCountsThemOnce) {
  Begin(/*savedGold=*/100, /*levelsDone=*/2);
  Frames(2);  // the currency manager has loaded
  currency->SetTotal(300);
  currency->DoProgress(240);
  EventManager::OnCollectSeeds(240);
  EventManager::OnUnload(game::GameplayMode::Vacume, -240);  // sold: 24 gold
  EventManager::OnItemCollected(game::CollectedMode::Coin);  // 5 gold
  currency->AddGold();                                       // a robot: 1 gold
  currency->UseGolds(50);                                    // spending earns nothing
  Frames(125 * kFramesPerSecond);
  EventManager::OnSuccess();
  EXPECT_EQ(hud->successGold->text, "Gold earned: 30");
  EXPECT_EQ(hud->successTime->text, "Time: 2 min 5 s");
  EXPECT_EQ(hud->SuccessStars(), 3);

  const SaveSystem save(engine);
  EXPECT_TRUE(save.LevelFinished());
  EventManager::OnSuccess();  // a second report of the same finish
  const SaveSystem::Totals totals = save.GetTotals();
  EXPECT_EQ(totals.islands, 1);
  EXPECT_EQ(totals.litter, 240);
  EXPECT_EQ(totals.gold, 30);
  EXPECT_EQ(totals.seconds, 125);
}

// The finale comes with the first level after the list, once, and keeps the hand hint
// of a level already played away.
TEST_F(Hud, TheFinaleShowsTheTotalsOnceWhenTheLevelsTurnRandom) {
  GameObject* body = scene().CreateObject("Player");
  body->AddComponent<PlayerSystem::Player>();
  SaveSystem save(&prefs);
  save.AddToTotals({.islands = 10, .litter = 4321, .gold = 987, .landmarks = 6, .seconds = 3725});
  save.SetAllGamesPlayed(engine.sceneCount());
  Begin();
  ASSERT_TRUE(Shown("HUD/Finale"));
  EXPECT_EQ(hud->finaleTotals->text,
            "Islands tidied: 10\nLitter sold: 4321\nGold earned: 987\nLandmarks built: 6\nTime played: 1 h 2 min");
  Frames(6 * kFramesPerSecond);
  EXPECT_FALSE(Shown("HUD/Hand")) << "an island played before needs no hand";
  hud->CloseFinale();
  EXPECT_FALSE(Shown("HUD/Finale"));
  EXPECT_TRUE(save.FinaleShown());
}

TEST_F(Hud, NoFinaleWhileTheListLastsNorOnceSeen) {
  SaveSystem save(&prefs);
  Begin(0, 9);
  EXPECT_FALSE(Shown("HUD/Finale")) << "the last island of the list is still being played";
  save.SetAllGamesPlayed(engine.sceneCount());
  save.SetFinaleShown();
  hud->Start();
  EXPECT_FALSE(Shown("HUD/Finale"));
}

}  // namespace
}  // namespace hud_test
