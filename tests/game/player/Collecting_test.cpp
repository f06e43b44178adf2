// Collecting: the vacuum's pull and take, the full container, hand-overs, planting,
// pushing, and loads past the capacity.
#include <gtest/gtest.h>

#include "engine/render/TextLabel.h"
#include "game/core/EventManager.h"
#include "game/feedback/PoolTweens.h"
#include "game/player/Countainer.h"
#include "game/stations/PlayerCollider.h"
#include "tests/game/player/PlayerWorld.h"

using eng::Vec3;
using game::Piece;
using player_test::kFrame;

namespace {

// Loads the world before each test but leaves the tool to the test itself, since several tests
// check what happens without one.
struct Collecting : player_test::PlayerWorld {
  void SetUp() override { Load(); }
};

// Measured from the character at the origin, so MovePlayer({0, 0, 0}) brings a piece at kInRange
// back within reach.
constexpr Vec3 kInRange{0, 0.05f, 1.5f};
constexpr Vec3 kOutOfRange{0, 0.05f, 5};

}  // namespace

// A frame lasts 0.125 s and a level-1 piece resists for one second. Eight pulls gather 8 * 0.125 =
// 1 s, and the next one takes it. Seven frames therefore leave it pulled, and two more make the
// ninth. A piece is worth its level plus one, hence 2 units here.
TEST_F(Collecting, ALevelOnePieceIsPulledForASecondThenTaken) {
  GiveTool();
  Piece& piece = Place("Can", kInRange, 1);
  Run(7 * kFrame);
  EXPECT_FALSE(Taken(piece)) << "pulled, not yet taken";
  EXPECT_EQ(player->TryingCount(), 1u);
  EXPECT_TRUE(player->Vacuming());
  EXPECT_EQ(Currency().Collected(), 0);
  Run(2 * kFrame);  // the ninth pull finds a second gathered
  ASSERT_TRUE(Taken(piece));
  EXPECT_FALSE(piece.gameObject().activeSelf()) << "the source is put away; a copy flies";
  EXPECT_EQ(player->Seeds(), 2);
  EXPECT_EQ(Currency().Collected(), 2) << "counted at once";
  // Two counts are kept apart: Seeds() and Collected() rise at the take, GetTotalSeeds() and
  // Pieces() only once the copy has landed.
  EXPECT_EQ(player->GetTotalSeeds(), 0) << "the copy arrives later";
  Run(0.5f);
  EXPECT_EQ(player->GetTotalSeeds(), 2);
  ASSERT_EQ(player->Pieces().size(), 1u);
  EXPECT_EQ(player->Pieces()[0]->Level(), 1);
}

TEST_F(Collecting, APullStreamsTokensToTheToolAndAnArrivalShowsItsNumber) {
  GiveTool();
  game::PoolTweens* stream = player->reference.VacumePoolTween();
  game::PoolTweens* numbers = player->reference.NumberTween();
  ASSERT_NE(stream, nullptr);
  ASSERT_NE(numbers, nullptr);
  // Counts both lists, since one helper serves the token pool and the number pool. Empty entries
  // are skipped by the null test.
  auto flying = [](const game::PoolTweens& pool) {
    int n = 0;
    for (auto& t : pool.tweens) n += t && t->activeSelf();
    for (auto& t : pool.texttweens) n += t && t->gameObject().activeSelf();
    return n;
  };
  Place("Can", kInRange, 1);
  // Four frames, half of the second that a level-1 piece resists, so the stream must be running
  // and no number can be showing yet.
  Run(0.5f);
  EXPECT_GT(flying(*stream), 0) << "tokens fly while the piece resists";
  EXPECT_EQ(flying(*numbers), 0);
  // Stops on the very frame of the arrival, while the number is still in the air; a longer fixed
  // run could miss it. The limit of 20 frames is 2.5 s, well past the pull.
  for (int i = 0; i < 20 && player->Pieces().empty(); ++i) Frame();  // taken, and arrived
  ASSERT_EQ(player->Pieces().size(), 1u);
  ASSERT_EQ(flying(*numbers), 1);
  for (auto& label : numbers->texttweens)
    if (label->gameObject().activeSelf()) {
      EXPECT_EQ(label->text, "+2");
    }
}

// Each case gets one frame. Only a piece without resistance, in range and of the character's
// current kind may be gone after it.
TEST_F(Collecting, WhatTheFirstFrameTakes) {
  struct Case {
    const char* what;
    const char* prefab;
    Vec3 at;
    int level;
    bool taken;
  } cases[] = {
      {"a level-0 piece in range", "Can", kInRange, 0, true},
      {"a level-1 piece in range (not yet)", "Can", kInRange, 1, false},
      {"a level-0 piece out of range", "Can", kOutOfRange, 0, false},
      {"a seed spot, not the player's kind", "SeedHole", kInRange, 0, false},
  };
  GiveTool();
  for (auto& c : cases) {
    Piece& piece = Place(c.prefab, c.at, c.level);
    Frame();
    EXPECT_EQ(Taken(piece), c.taken) << c.what;
    // The level-1 piece is still being pulled at this point; left in place it could be taken
    // during a later case.
    if (!Taken(piece)) piece.gameObject().scene().Destroy(&piece.gameObject());
    Frame();
  }
}

// With a tool a level-0 piece in range goes in the first frame, so a whole second without one
// leaves no doubt about the cause.
TEST_F(Collecting, WithoutAToolNothingIsTaken) {
  Piece& piece = Place("Can", kInRange, 0);
  Run(1);
  EXPECT_FALSE(Taken(piece));
}

// Six frames before the walk and six after make twelve, more than the nine a level-1 piece needs.
// It would be taken by then if the first pull were kept. Four more frames bring the second pull to
// ten, which is enough.
TEST_F(Collecting, WalkingAwayResetsThePull) {
  GiveTool();
  Piece& piece = Place("Can", kInRange, 1);
  Run(6 * kFrame);
  MovePlayer({0, 0, -6});  // the piece is now out of range
  Frame();
  EXPECT_EQ(player->TryingCount(), 0u) << "released";
  MovePlayer({0, 0, 0});
  Run(6 * kFrame);
  EXPECT_FALSE(Taken(piece)) << "the earlier pull does not count";
  Run(4 * kFrame);
  EXPECT_TRUE(Taken(piece));
}

// All three gather their second in the same frame. Taking the first at index 0 slides the second
// down to index 0 while the scan moves on to index 1, now the third. The second is passed over and
// goes in the next frame, because its gathered time is not reset.
TEST_F(Collecting, AClusterOfStrongPiecesComesInTogether) {
  GiveTool();
  Piece& first = Place("Can", kInRange, 1);
  Piece& second = Place("Can", kInRange + Vec3(0.1f, 0, 0), 1);
  Piece& third = Place("Can", kInRange + Vec3(0.2f, 0, 0), 1);
  // The loop must end on the frame that takes the first piece, as the checks below look at the
  // state within that one pass.
  for (int i = 0; i < 20 && !Taken(first); ++i) Frame();
  ASSERT_TRUE(Taken(first));
  EXPECT_TRUE(Taken(third)) << "the scan goes on past the freed place";
  EXPECT_FALSE(Taken(second)) << "the piece that slid into the freed place waits a frame";
  EXPECT_EQ(player->TryingCount(), 1u) << "still pulled";
  Frame();
  EXPECT_TRUE(Taken(second)) << "its pull time was kept";
}

// No tool is given, so the step alone acts on the piece. The far piece shows that only what lies
// under the foot is pressed.
TEST_F(Collecting, AStepPressesAPieceThatRecoversOnceTheFootHasGone) {
  const Vec3 foot = player->reference.FootPos();
  Piece& piece = Place("Can", {foot.x, 0.05f, foot.z}, 0);
  Piece& far = Place("Can", {8, 0.05f, 8}, 0);
  ASSERT_TRUE(piece.Interactable());
  Frame();
  EXPECT_TRUE(piece.Squashed());
  EXPECT_FALSE(far.Squashed());
  // Only the height shrinks, to 0.3; width and depth stay.
  EXPECT_EQ(piece.transform().localScale(), Vec3(1, 0.3f, 1));
  MovePlayer({6, 0, -6});  // far from the piece, still over the spawner
  Frame();
  // Squashed() drops as soon as the foot is gone, while the scale takes longer to return, so the
  // full size is checked only after 3.5 s.
  EXPECT_FALSE(piece.Squashed()) << "recovering";
  Run(3.5f);
  EXPECT_EQ(piece.transform().localScale(), Vec3(1, 1, 1));
  EXPECT_FALSE(Taken(piece)) << "without a tool nothing is taken";
}

// Level-5 pieces resist long enough to be still pulled after three frames. The last pull is frame
// 3. The release frame plus 14 more make 15 frames, or 1.875 s, and the tool is still out; two
// more make 2.125 s and it is stowed.
TEST_F(Collecting, AFullContainerReleasesEveryPullAndStowsTheToolTwoSecondsLater) {
  GiveTool();
  Piece& strong = Place("Can", kInRange, 5);
  Piece& other = Place("Can", kInRange + Vec3(0.3f, 0, 0), 5);
  Run(3 * kFrame);
  ASSERT_EQ(player->TryingCount(), 2u);
  Quillfern::Managers::EventManager::OnCollectSeeds(20);  // the capacity at level 0
  player->UpgradeCapacity();
  ASSERT_FALSE(player->CountainerIsNotFull());
  Frame();
  EXPECT_EQ(player->TryingCount(), 0u);
  EXPECT_FALSE(Taken(strong));
  EXPECT_FALSE(Taken(other));
  // This piece has no resistance and would go in one frame if there were room, so its staying
  // shows that the full container blocks the take.
  Piece& easy = Place("Can", kInRange, 0);
  Run(2 - 2 * kFrame);
  EXPECT_TRUE(player->Vacuming()) << "not before two seconds";
  EXPECT_FALSE(Taken(easy)) << "nothing is taken while full";
  Run(2 * kFrame);
  EXPECT_FALSE(player->Vacuming());
}

// The two seconds count from the pick-up when nothing is pulled: 15 frames are 1.875 s, and two
// more reach 2.125 s. The level-3 piece then resists beyond its first frame, so it is a pull and
// not a take that brings the tool out.
TEST_F(Collecting, NoPullStowsTheToolTwoSecondsAfterThePickUp) {
  GiveTool();
  EXPECT_TRUE(player->Vacuming());
  Run(2 - kFrame);
  EXPECT_TRUE(player->Vacuming());
  Run(2 * kFrame);
  EXPECT_FALSE(player->Vacuming());
  Place("Can", kInRange, 3);
  Frame();
  EXPECT_TRUE(player->Vacuming()) << "a pull takes the tool out again";
}

TEST_F(Collecting, SeveralPiecesInOneFrameMayPassTheCapacity) {
  GiveTool();
  // Thirty single units, 0.05 apart, so the last lies only 1.45 to the side and all of them are
  // within reach at once.
  for (int i = 0; i < 30; ++i) Place("Can", kInRange + Vec3(0.05f * static_cast<float>(i), 0, 0), 0);
  Frame();
  // Each take leaves the next piece its place, and that one waits a frame.
  EXPECT_EQ(Currency().Collected(), 15);
  EXPECT_TRUE(player->CountainerIsNotFull());
  Frame();
  // The first pass took every second piece, 15 of 30. The second starts at 15, below 20, and takes
  // every second of the 15 left, which is 8: 15 + 8 = 23, with 7 remaining.
  EXPECT_EQ(Currency().Collected(), 23) << "the capacity of 20 is tested before the pass only";
  EXPECT_FALSE(player->CountainerIsNotFull());
  auto* box = player->reference.countainer.get();
  ASSERT_NE(box, nullptr);
  // The display is clamped: 23 of 20 still shows as exactly full.
  EXPECT_FLOAT_EQ(box->Size(), 1.0f);
  Run(1);
  EXPECT_EQ(Currency().Collected(), 23) << "nothing more once full";
  EXPECT_EQ(Spawner().Pieces().size(), 7u);
}

// Dirt skips the flight, so both counts hold its 2 units straight after the call, with no frame
// run in between.
TEST_F(Collecting, ASweptDirtPieceLandsInTheContainerAtOnce) {
  Piece& dirt = Place("MudStain", kOutOfRange, 1);
  dirt.gameObject().SetActive(false);  // swept away
  player->OnCollectFromMachine(&dirt);
  ASSERT_EQ(player->Pieces().size(), 1u);
  EXPECT_EQ(player->Pieces()[0].get(), &dirt) << "the piece itself, without a flight";
  EXPECT_TRUE(dirt.CanCollect()) << "dirt is not marked as collected";
  EXPECT_EQ(player->GetTotalSeeds(), 2);
  EXPECT_EQ(player->Seeds(), 2);
  EXPECT_EQ(Currency().Collected(), 2);
}

TEST_F(Collecting, AMachinePieceFliesToTheContainersMouth) {
  Piece& piece = Place("Can", kOutOfRange, 0);
  Spawner().Pieces().clear();  // the machine took it out of the list
  player->OnCollectFromMachine(&piece);
  EXPECT_FALSE(piece.gameObject().activeSelf());
  EXPECT_EQ(Currency().Collected(), 1);
  Run(0.5f);
  ASSERT_EQ(player->Pieces().size(), 1u);
  const Vec3 landed = player->Pieces()[0]->transform().position();
  // The character has not moved since the call, so the mouth's present position is also the one
  // the piece flew to.
  EXPECT_LT(eng::Distance(landed, player->reference.CountainerHead()), 1e-3f);
}

// Pushed pieces count their level itself, 2 here, not level plus one as collected litter does. The
// second-long run gives eight frames in which a double count would show.
TEST_F(Collecting, PushedPieceBelowTheGroundCountsOnceByItsLevel) {
  player->currentCurrencyMode = game::GameplayMode::Push;
  GiveTool();
  Piece& barrel = Place("Barrel", {3, 0.3f, 3}, 2);
  Frame();
  EXPECT_TRUE(barrel.gameObject().activeSelf());
  // Set below the ground by hand, so the test does not depend on how the barrel would be pushed or
  // fall.
  barrel.transform().SetPosition({12, -2.5f, 12});
  Run(1);
  EXPECT_FALSE(barrel.gameObject().activeSelf());
  EXPECT_EQ(Currency().Cleaned(), 2) << "its level, once";
  EXPECT_FALSE(Taken(barrel)) << "pushed pieces stay in the list";
}

// Starts each test in Plant mode with the tool in hand and an empty container; seeds come in
// through Seeds().
struct Planting : player_test::PlayerWorld {
  void SetUp() override {
    Load();
    player->currentCurrencyMode = game::GameplayMode::Plant;
    GiveTool();
  }
  // Seed spots are measured 2 units ahead of the tool's mouth.
  Vec3 Spot() const {
    return player->reference.Head(true)->position() + player->transform().forward() * 2.0f + Vec3(0, -0.8f, 0);
  }
  // A piece of level n holds n + 1 units, hence units - 1. The piece just placed is taken off the
  // spawner's list again, so only the container has it. It arrives by a flight, so a test must run
  // some frames before it can plant.
  void Seeds(int units) {
    Piece& seed = Place("Can", {9, 0, 9}, units - 1);
    Spawner().Pieces().pop_back();
    player->OnCollectFromMachine(&seed);
  }
};

TEST_F(Planting, NoSeedsPlantNothing) {
  Piece& spot = Place("SeedHole", Spot(), 0);
  Run(1);
  EXPECT_FALSE(Taken(spot));
  EXPECT_EQ(Currency().Plant(), 0);
}

// A spot of level n takes n + 1 units. The container holds one piece of 2 units, so the level-2
// spot, needing 3, stays. The level-0 spot uses up that piece, plants 1 and leaves 1 over:
// GetTotalSeeds() is 0 while Seeds() is 1. The next small spot takes that last unit.
TEST_F(Planting, ASpotTakesItsUnitsFromTheContainer) {
  Seeds(2);
  Piece& big = Place("SeedHole", Spot(), 2);
  Frame();
  EXPECT_FALSE(Taken(big)) << "two units in flight plant nothing";
  Run(1);
  EXPECT_FALSE(Taken(big)) << "a level-2 spot takes 3 units; the container holds 2";
  Piece& small = Place("SeedHole", Spot() + Vec3(0.4f, 0, 0), 0);
  Frame();
  EXPECT_TRUE(Taken(small));
  EXPECT_EQ(player->Seeds(), 1);
  EXPECT_EQ(Currency().Plant(), 1);
  EXPECT_EQ(player->GetTotalSeeds(), 0) << "the seed's two units went, one planted and one kept for later";
  Piece& next = Place("SeedHole", Spot() + Vec3(-0.4f, 0, 0), 0);
  Frame();
  EXPECT_TRUE(Taken(next)) << "the unit kept over plants the next spot";
  Run(1);
  EXPECT_FALSE(Taken(big));
}

// Island 8 sold a planted seed twice: at the planting and again at the station.
TEST_F(Planting, EachUnitIsSoldOnceWhetherPlantedOrUnloaded) {
  // Sums the units leaving the container: losses come as negative amounts, so subtracting them
  // adds to the total. Gains are ignored.
  struct Sales {
    int units = 0;
    void Changed(game::GameplayMode mode, int amount) {
      if (mode == game::GameplayMode::Vacume && amount < 0) units -= amount;
    }
  } sold;
  Quillfern::Managers::EventManager::CurrencyChanged.Subscribe(&sold, &Sales::Changed);
  // Ten separate one-unit pieces, so no planting leaves part of a piece over and both counts agree
  // afterwards.
  for (int i = 0; i < 10; ++i) Seeds(1);
  Run(1);
  ASSERT_EQ(player->GetTotalSeeds(), 10);
  for (int i = 0; i < 4; ++i) Place("SeedHole", Spot() + Vec3(0.2f * static_cast<float>(i), 0, 0), 0);
  Run(1.5f);
  EXPECT_EQ(Currency().Plant(), 4);
  EXPECT_EQ(player->GetTotalSeeds(), 6) << "the number over the character";
  EXPECT_EQ(Currency().Collected(), 6) << "the container bar";

  auto* contacts = player->GetComponent<game::PlayerCollider>();
  // The contact state is set directly, so no station has to stand in the scene for the unloading
  // to run.
  contacts->inStation = true;
  contacts->mode = game::StationMode::Collecter;
  Run(2);
  // The listener is a local object and must be unsubscribed before the test ends, or the event
  // would keep a pointer to it.
  Quillfern::Managers::EventManager::CurrencyChanged.Unsubscribe(&sold, &Sales::Changed);
  EXPECT_EQ(player->GetTotalSeeds(), 0);
  // Four planted and six unloaded make ten; selling the planted ones again at the station would
  // give fourteen.
  EXPECT_EQ(sold.units, 10) << "ten units collected, ten sold";
  EXPECT_EQ(Currency().Dirts(), 10) << "planted litter counts as tidied";

  contacts->inStation = false;
  Piece& spot = Place("SeedHole", Spot(), 0);
  Run(1);
  EXPECT_FALSE(Taken(spot)) << "sold seeds plant nothing";
}
