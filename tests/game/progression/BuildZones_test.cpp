// Build zones: bricks taken while the player stands in a zone, the art rising, the
// scaffold growing and coming down, the build area's average and what it starts.
#include <algorithm>

#include "game/progression/GateSystem.h"
#include "tests/game/progression/BuildWorld.h"

namespace build_test {

using Zones = BuildWorld;

TEST_F(Zones, TenBricksCountDownRaiseTheArtStepByStepAndTakeTheScaffoldDown) {
  CreateZone* zone = Zone("Lighthouse", 0, 10);
  Begin();
  EXPECT_FLOAT_EQ(zone->startPos, 0);
  EXPECT_FLOAT_EQ(zone->downPos, -5.1f);
  EXPECT_FLOAT_EQ(ArtHeight(*zone), -5.1f) << "sunk at start";
  EXPECT_EQ(Need(*zone), "10");

  GiveBricks(10);
  zone->CanCollect(true);
  std::vector<std::string> labels;
  std::vector<float> heights;
  std::vector<float> times;
  // The label and the time are read on the frame the count changes, the height two frames later,
  // while the art is still moving towards that brick's step.
  for (int brick = 1; brick <= 10; ++brick) {
    ASSERT_TRUE(RunUntil([&] { return zone->Collected() == brick; }));
    labels.push_back(Need(*zone));
    times.push_back(Now());
    Run(2 * kFrame);  // part of the way up
    heights.push_back(ArtHeight(*zone));
  }
  // Times are only sampled once per frame, so a gap can miss 0.1 s by a little; the tolerance of
  // about a hundredth of a second covers that.
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.1f, 0.0101f) << "one per 0.1 s";
  EXPECT_EQ(labels, (std::vector<std::string>{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
  // Exactly one fraction per brick: the start publishes nothing and no step is repeated.
  ASSERT_EQ(published.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(published[i], (i + 1) / 10.0f) << "fraction after brick " << i + 1;
  // Equal neighbours also count as sorted, so the fifth height is checked as well: strictly above
  // the sunk position and strictly below the final one.
  EXPECT_TRUE(std::is_sorted(heights.begin(), heights.end())) << "the art only rises";
  EXPECT_GT(heights[4], -5.1f);
  EXPECT_LT(heights[4], 0);
  EXPECT_EQ(currency->Bricks(), 0);
  EXPECT_FALSE(zone->CanCreate());
  EXPECT_FALSE(zone->uiObjects[0]->activeSelf()) << "the signs go when complete";

  // The tenth brick landed two frames before this run. The checks therefore fall 0.25 s and 0.35
  // s, plus those two frames, after it, on either side of the 0.3 s wait. A longer first run would
  // step over the moment when the art is up but the take-down has not begun.
  Run(0.25f);
  EXPECT_FLOAT_EQ(ArtHeight(*zone), 0) << "ends exactly where it was laid out";
  const int scaffold = ShownWoods(*zone);
  EXPECT_GT(scaffold, 4) << "layers were laid beside the rising art";
  EXPECT_FALSE(zone->deleting) << "the take-down waits 0.3 s after the last brick";
  Run(0.1f);
  EXPECT_TRUE(zone->deleting);
  Run(2);
  EXPECT_EQ(ShownWoods(*zone), 0) << "every piece, the patterns too, comes down";
  // Collecting was never switched off, so it is the completed state that refuses these three
  // bricks.
  GiveBricks(3);
  Run(1);
  EXPECT_EQ(currency->Bricks(), 3) << "a complete zone takes no more";
}

// One stay in a zone that needs 10: the bricks carried, the seconds stood there after the first
// brick, and the bricks the zone should end up with.
struct StandingCase {
  int bricks;
  float standing;
  int given;
};

class ZoneStanding : public BuildWorld, public ::testing::WithParamInterface<StandingCase> {};

TEST_P(ZoneStanding, GivesOneBrickPerTenthWhileStanding) {
  const StandingCase c = GetParam();
  CreateZone* zone = Zone("Zone", 0, 10);
  Begin();
  GiveBricks(c.bricks);
  zone->CanCollect(true);
  // Standing time is measured from the first brick, which leaves out the delay before it. The
  // result is ignored on purpose: with no bricks to give, the count never rises and the wait
  // simply ends after 0.3 s.
  RunUntil([&] { return zone->Collected() > 0; }, 0.3f);
  Run(c.standing);  // from the first brick on
  zone->CanCollect(false);
  // A further second off the zone shows that nothing more is taken after leaving.
  Run(1);
  EXPECT_EQ(zone->Collected(), c.given);
  EXPECT_EQ(Need(*zone), std::to_string(10 - c.given));
  EXPECT_EQ(currency->Bricks(), c.bricks - c.given);
}

// With 10 bricks and 0.25 s, three are taken, so the label reads 7 and 7 bricks stay with the
// player. With 3 bricks the label also reads 7, but none are left.
INSTANTIATE_TEST_SUITE_P(Cases, ZoneStanding,
                         ::testing::Values(StandingCase{3, 1.0f, 3},    // then nothing more
                                           StandingCase{10, 0.25f, 3},  // the first, then at 0.1 and 0.2 s
                                           StandingCase{0, 1.0f, 0}));  // nothing to give

struct AverageCase {
  std::vector<int> needs;
  std::vector<int> bricks;  // given to each zone in turn
  float average;
};

class ZoneAverage : public BuildWorld, public ::testing::WithParamInterface<AverageCase> {};

TEST_P(ZoneAverage, PublishesTheAverageOfTheZones) {
  const AverageCase c = GetParam();
  std::vector<CreateZone*> zones;
  for (size_t i = 0; i < c.needs.size(); ++i) zones.push_back(Zone("Zone", 10.0f * i, c.needs[i]));
  Begin();
  // The zones draw on one shared stock of bricks, so just one collects at a time and its share is
  // used up before the next is given. Otherwise a zone still short of its need could take bricks
  // meant for another.
  for (size_t i = 0; i < zones.size(); ++i) {
    GiveBricks(c.bricks[i]);
    zones[i]->CanCollect(true);
    RunUntil([&] { return zones[i]->Collected() == c.bricks[i]; });
    Run(0.2f);
    zones[i]->CanCollect(false);
  }
  ASSERT_FALSE(published.empty());
  EXPECT_FLOAT_EQ(published.back(), c.average);
  EXPECT_FLOAT_EQ(manager->TotalPresent(), c.average);
}

// The average is taken over each zone's own fraction: needs of 2, 2, 2 with 1, 0, 0 given make
// (1/2 + 0 + 0) / 3 = 1/6.
INSTANTIATE_TEST_SUITE_P(Cases, ZoneAverage,
                         ::testing::Values(AverageCase{{4, 4}, {4, 0}, 0.5f},            // one of two complete
                                           AverageCase{{2, 2, 2}, {1, 0, 0}, 1 / 6.0f},  // one of three half done
                                           AverageCase{{3, 5, 2}, {3, 5, 2}, 1.0f}));    // all of them, exactly 1

TEST_F(Zones, TheEndGateStaysShutAt99PercentAndOpensOnceAt100) {
  CreateZone* zone = Zone("Zone", 0, 100);
  auto* gate = scene().CreateObject("EndGate")->AddComponent<game::GateSystem>();
  gate->endMode = true;
  int announced = 0;
  struct Ear {
    int* count;
    void Heard(game::GateSystem*) { ++*count; }
  } ear{&announced};
  EventManager::ReachedToTargetLevel.Subscribe(&ear, &Ear::Heard);
  Begin();
  GiveBricks(99);
  zone->CanCollect(true);
  ASSERT_TRUE(RunUntil([&] { return zone->Collected() == 99; }));
  Run(0.5f);
  EXPECT_EQ(zone->Collected(), 99);
  EXPECT_EQ(gate->priceText ? gate->priceText->text : "99%", "99%");
  EXPECT_EQ(announced, 0) << "99 % keeps the gate shut";
  // The zone is still collecting, so this single brick lifts the fraction from 99/100 to 1 without
  // another CanCollect call.
  GiveBricks(1);
  Run(0.2f);
  EXPECT_EQ(announced, 1) << "100 % announces the gate";
  // Sends zone 0's full fraction again by hand; a repeated 1 must not announce the gate a second
  // time.
  manager->SetPresent(0, 1);
  EXPECT_EQ(announced, 1) << "and only once";
  EventManager::ReachedToTargetLevel.Unsubscribe(&ear, &Ear::Heard);
}

// The parameter is the order in which the three zones are completed, as indexes into the zones.
class ShowOrder : public BuildWorld, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(ShowOrder, TheCompletionShowStartsOnceWhenTheLastZoneCompletes) {
  const std::vector<int> order = GetParam();
  std::vector<CreateZone*> zones;
  for (int i = 0; i < 3; ++i) zones.push_back(Zone("Zone", 10.0f * i, 2));
  auto* show = scene().CreateObject("Show")->AddComponent<CreateComplementary>();
  show->celebrationEffect = scene().CreateObject("Confetti", &show->transform());
  Begin();
  EXPECT_EQ(show->transform().position(), Vec3(0, 5, 0)) << "placed at the manager's x and z, at its height";
  EXPECT_FALSE(show->celebrationEffect->activeSelf()) << "hidden from the start";
  for (size_t k = 0; k < order.size(); ++k) {
    // Checked ahead of each zone, so the last pass proves that two complete zones out of three are
    // not enough.
    EXPECT_FALSE(show->Started()) << "before zone " << order[k];
    GiveBricks(2);
    zones[order[k]]->CanCollect(true);
    ASSERT_TRUE(RunUntil([&] { return !zones[order[k]]->CanCreate(); }));
    zones[order[k]]->CanCollect(false);
  }
  // No frame runs between the last zone being found complete and this check, so the show must have
  // started by then; the celebration gets another second.
  EXPECT_TRUE(show->Started());
  EXPECT_EQ(manager->TotalComplete(), 3);
  Run(1);
  EXPECT_TRUE(show->Celebrating());
}

INSTANTIATE_TEST_SUITE_P(Orders, ShowOrder,
                         ::testing::Values(std::vector<int>{0, 1, 2}, std::vector<int>{2, 0, 1},
                                           std::vector<int>{1, 2, 0}));

struct BadZone {
  const char* what;
  void (*spoil)(CreateZone&);
  // Continues the log text right after "CreateZone.", so an entry can stop at the field's name or
  // run on past its closing quote into the explanation.
  const char* warning;
};

class ZoneData : public BuildWorld, public ::testing::WithParamInterface<BadZone> {};

// A zone with missing parts warns, names the field, and still completes.
TEST_P(ZoneData, BadZoneDataWarnsAndTheZoneStillCompletes) {
  const BadZone c = GetParam();
  CreateZone* zone = Zone("Plot", 0, 3);
  // The damage is done before Begin, so the zone starts with the bad data and the warning is
  // already logged when it is looked for.
  c.spoil(*zone);
  Begin();
  EXPECT_TRUE(
      engine.log().Contains("object \"Plot\", field \"CreateZone." + std::string(c.warning), eng::LogLevel::Warning))
      << c.what;
  // Three bricks meet the zone's need of 3. With a need of 0 the published fraction must still end
  // at 1.
  GiveBricks(3);
  zone->CanCollect(true);
  Run(1);
  EXPECT_FALSE(zone->CanCreate()) << c.what;
  ASSERT_FALSE(published.empty()) << c.what;
  EXPECT_FLOAT_EQ(published.back(), 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoneData,
                         ::testing::Values(BadZone{"no art", [](CreateZone& z) { z.mainArt = nullptr; }, "mainArt"},
                                           BadZone{"no head", [](CreateZone& z) { z.artHead = nullptr; }, "artHead"},
                                           BadZone{"one wood", [](CreateZone& z) { z.woodsB.pop_back(); },
                                                   "woodsA\": woodsA and woodsB need two pieces each"},
                                           BadZone{"needs nothing", [](CreateZone& z) { z.need = 0; },
                                                   "need\": must be at least 1"}));

}  // namespace build_test
