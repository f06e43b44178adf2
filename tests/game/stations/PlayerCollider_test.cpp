// Contact handling: stations, tokens flying to the character, and the other tagged
// volumes, all through the physics step's trigger calls.
#include "game/stations/PlayerCollider.h"

#include <algorithm>

#include "game/core/SaveSystem.h"
#include "game/player/BoatSystem.h"
#include "game/player/ToolSpawner.h"
#include "game/progression/CreateZone.h"
#include "game/progression/GateSystem.h"
#include "game/stations/BrickMachine.h"
#include "game/stations/IdleMachine.h"
#include "game/stations/Station.h"
#include "tests/game/stations/StationsWorld.h"

namespace stations_test {

using game::StationMode;
using Quillfern::Utilities::SaveSystem;

using Contacts = StationsWorld;

// Entering a station gives two different results: the idle one writes its machine's two levels to
// the prefs, while the collecter must leave the store empty. The machine's levels therefore change
// before the collecter is visited, so that a station saving the wrong thing would show up there.
TEST_F(Contacts, AnIdleStationSavesItsMachineLevelsAndACollecterSavesNothing) {
  GameObject* collecter = Place("Collecter", {0, 0, 0});
  GameObject* idle = Place("Idle", {20, 0, 0});
  game::IdleMachine* machine = idle->GetComponent<game::Station>()->IdleMachine();
  Run(kFrame);
  machine->capacityLevel = 2;  // after its start, which reads the saved levels
  machine->speedLevel = 5;

  WalkTo({0, 0, 0});
  EXPECT_TRUE(contacts->InStation());
  EXPECT_EQ(contacts->StationMode(), StationMode::Collecter);
  EXPECT_EQ(contacts->StationPosition(), collecter->transform().Find("DrillPos")->position());
  // The whole list is compared, so a second event on entry, or one raised while the stations
  // started, fails here too.
  EXPECT_EQ(raised, (std::vector<std::string>{"OnStation((0, 0, 0), true, Collecter)"}));
  EXPECT_TRUE(engine.Get<eng::Prefs>()->values().empty()) << "a collecter stores nothing";

  // Going away first ends the contact with the collecter, so the idle station is entered from
  // outside any volume.
  WalkTo(kAway);
  WalkTo({20, 0, 0});
  EXPECT_EQ(contacts->StationMode(), StationMode::Idle);
  SaveSystem save(engine);
  EXPECT_EQ(save.MachineCapacity(), 2);
  EXPECT_EQ(save.MachineSpeed(), 5);
}

TEST_F(Contacts, LeavingAnyStationVolumeRaisesFalse) {
  struct Case {
    const char* what;
    GameObject* volume;
    // The position in the expected event is kAway, where the character already stands when the
    // physics step notices that it left.
    const char* left;
  } cases[] = {
      {"collecter", Place("Collecter", {0, 0, 0}), "OnStation((-40, 0, -40), false, Collecter)"},
      {"upgrade", Place("Upgrade", {20, 0, 0}), "OnStation((-40, 0, -40), false, Upgrade)"},
      {"a volume without a station", Volume("Bare", "Station", {0, 0, 20}), "OnStation((-40, 0, -40), false, null)"},
  };
  for (const Case& c : cases) {
    WalkTo(c.volume->transform().position());
    // Drops the events of entering, so the comparison below sees the leave event alone.
    raised.clear();
    WalkTo(kAway);
    EXPECT_FALSE(contacts->InStation()) << c.what;
    EXPECT_EQ(raised, (std::vector<std::string>{c.left})) << c.what;
  }
  WalkTo({0, 0, 20});
  EXPECT_FALSE(contacts->InStation()) << "a station volume without a station records nothing";
}

// The delay is pinned to 40 s by the fixture's growTrashDelay of {40, 40}. Counted from the
// pickup, the flight ends at 0.5 s, growth starts at 40.5, and settling ends near 41.08 (40.5 +
// 1/3 + 1/4). The checks below sit on either side of these moments.
TEST_F(Contacts, ATrashTokenGrowsBackAfterItsDelayWithItsVolumeOffMeanwhile) {
  GameObject* trash = Place("Trash", {5, 0, 0});
  auto* volume = trash->GetComponent<eng::Collider>();
  Run(kFrame);
  WalkTo({5, 0, 0});
  // Read after WalkTo's two frames, so the contact may be up to 1/16 s older than this.
  const float taken = Now();
  WalkTo(kAway);
  Run(0.5f);
  EXPECT_FALSE(trash->activeSelf());
  EXPECT_EQ(trash->transform().parent(), &player->transform());
  // The first parked token sits at 0.25 + 0.5 = 0.75, the lowest step of the pile.
  EXPECT_EQ(trash->transform().localPosition(), Vec3(0, 0.75f, -1));
  EXPECT_EQ(Count("ItemCollected(Trash)"), 1);

  // Runs only the time still left until that many seconds after the pickup, so rounding in earlier
  // calls does not add up. Run rounds up to whole frames: asking for 40.35 stops at 40.375, still
  // before growth starts at 40.5.
  auto runTo = [&](float since) { Run(since - (Now() - taken)); };
  runTo(40.35f);  // the half-second flight, then 40 s
  EXPECT_FALSE(trash->activeSelf());
  EXPECT_FALSE(volume->enabled());

  runTo(40.6f);
  EXPECT_TRUE(trash->activeSelf()) << "shown again, growing";
  EXPECT_EQ(trash->transform().parent(), nullptr);
  EXPECT_EQ(trash->transform().position(), Vec3(5, 0, 0));
  EXPECT_LT(trash->transform().localScale().x, 1.4f);
  EXPECT_FALSE(volume->enabled());

  runTo(40.95f);  // growing takes a third of a second and settling a quarter
  EXPECT_FALSE(volume->enabled()) << "not collectable until it has settled";
  runTo(41.2f);
  EXPECT_TRUE(volume->enabled());
  EXPECT_EQ(trash->transform().localScale(), Vec3(1));

  // The character has been away since the first pickup, so this is a fresh contact with the volume
  // that was switched on again.
  WalkTo({5, 0, 0});
  Run(0.6f);
  EXPECT_EQ(Count("ItemCollected(Trash)"), 2) << "collectable again";
  EXPECT_EQ(contacts->trashes, 2);
}

TEST_F(Contacts, ACoinNeverComesBack) {
  GameObject* coin = Place("Coin", {5, 0, 0});
  Run(kFrame);
  WalkTo({5, 0, 0});
  WalkTo(kAway);
  // Three times the trash delay, so a coin that wrongly shared the regrowth would be back by now.
  Run(120);
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_EQ(coin->transform().parent(), &player->transform());
  EXPECT_FALSE(coin->GetComponent<eng::Collider>()->enabled());
  EXPECT_EQ(Count("ItemCollected(Coin)"), 1);
}

// Something else may hide a token before it lands. The landing must then count nothing and must
// not attach the token to the character, yet trash still has to return to its own place.
TEST_F(Contacts, ATokenHiddenInFlightRaisesNothingAndTrashStillGrowsBack) {
  GameObject* coin = Place("Coin", {5, 0, 0});
  GameObject* trash = Place("Trash", {5, 0, 1});
  Run(kFrame);
  WalkTo({5, 0, 0.5f});
  // With WalkTo's two frames this makes nine, about 0.28 s, so both tokens are still inside their
  // half-second flight.
  Run(0.2f);
  coin->SetActive(false);  // taken by something else meanwhile
  trash->SetActive(false);
  WalkTo(kAway);
  Run(1);
  EXPECT_EQ(Count("ItemCollected(Coin)") + Count("ItemCollected(Trash)"), 0);
  EXPECT_EQ(contacts->trashes, 0);
  EXPECT_NE(trash->transform().parent(), &player->transform());

  // About 41.3 s have passed since the pickup by the end of this run, just beyond the 41.08 s that
  // flight, delay, growth and settling take together.
  Run(40);
  EXPECT_TRUE(trash->activeSelf());
  EXPECT_TRUE(trash->GetComponent<eng::Collider>()->enabled());
  EXPECT_EQ(trash->transform().position(), Vec3(5, 0, 1));
  EXPECT_FALSE(coin->activeSelf());
}

TEST_F(Contacts, TokensParkAboveEachOtherAndTheTenthSitsAtThree) {
  std::vector<GameObject*> coins;
  // The coins lie 0.1 apart, from z 0 to 0.9, so one stop at 0.5 touches all ten.
  for (int i = 0; i < 10; ++i) coins.push_back(Place("Coin", {5, 0, 0.1f * i}));
  Run(kFrame);
  WalkTo({5, 0, 0.5f});
  Run(0.6f);
  std::vector<float> heights;
  for (GameObject* coin : coins) heights.push_back(coin->transform().localPosition().y);
  // The coins fly together, so the test does not depend on which coin gets which height, only on
  // each step being used once.
  std::sort(heights.begin(), heights.end());
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(heights[i], (i + 1) * 0.25f + 0.5f);
  EXPECT_FLOAT_EQ(heights.back(), 3.0f);
  // The counter rises for coins as well as for trash.
  EXPECT_EQ(contacts->trashes, 10);
}

TEST_F(Contacts, AFlyingTokenFollowsTheCharacterAlongTheCurve) {
  // The curve is 0 at both ends and 3 halfway. The target hangs 1 above the character, so a height
  // over 1.5 in mid flight can only come from the curve.
  contacts->collectToolCurve = eng::Curve({{0, 0}, {0.5f, 3}, {1, 0}});
  GameObject* coin = Place("Coin", {5, 0, 0});
  Run(kFrame);
  WalkTo({5, 0, 0});
  // Moves the character while the coin is in the air; a flight aimed at the place of the pickup
  // would never reach z 10.
  player->transform().SetPosition({5, 0, 10});
  Run(0.2f);
  const Vec3 mid = coin->transform().position();
  EXPECT_GT(mid.z, 1);
  EXPECT_LT(mid.z, 10);
  EXPECT_GT(mid.y, 1.5f) << "raised by the curve above the straight line";
  // Brings the flight to 19 frames, about 0.59 s, past its half second.
  Run(0.3f);
  EXPECT_EQ(coin->transform().parent(), &player->transform()) << "reached the moved character";
}

TEST_F(Contacts, ThePortReactsOnce) {
  GameObject* port = Volume("Port", "Port", {10, 0, 0});
  port->AddComponent<PlayerSystem::BoatSystem>();
  Run(kFrame);
  WalkTo({10, 0, 0});
  WalkTo(kAway);
  WalkTo({10, 0, 0});
  EXPECT_EQ(Count("OnBoat(Port)"), 1);
  EXPECT_FALSE(port->GetComponent<eng::Collider>()->enabled());
}

TEST_F(Contacts, GatesToolsZonesAndBrickMachinesReachTheirPartners) {
  GameObject* gate = Volume("Gate", "Gate", {10, 0, 0});
  gate->AddComponent<game::GateSystem>();
  GameObject* tool = Volume("Sweeper", "Tool", {20, 0, 0});
  tool->AddComponent<PlayerSystem::ToolSpawner>()->toolKind = game::ToolKind::Sweeper;
  auto* full = Volume("FullZone", "Create", {30, 0, 0})->AddComponent<CreateSystem::CreateZone>();
  full->canCreate = false;
  auto* open = Volume("OpenZone", "Create", {40, 0, 0})->AddComponent<CreateSystem::CreateZone>();
  auto* first = Volume("FirstMachine", "BrickMachine", {50, 0, 0})->AddComponent<game::BrickMachine>();
  Volume("SecondMachine", "BrickMachine", {60, 0, 0})->AddComponent<game::BrickMachine>();
  Run(kFrame);
  // Components may raise events as they start; only those caused by walking are compared.
  raised.clear();

  WalkTo({10, 0, 0});
  WalkTo({20, 0, 0});
  // The gate's leave event comes before the tool's pickup because the character jumps straight
  // from one volume into the other.
  EXPECT_EQ(raised, (std::vector<std::string>{"GateSystemEnter(true, Gate)", "GateSystemEnter(false, Gate)",
                                              "PickTool(Sweeper, null, true)"}));
  EXPECT_FALSE(tool->activeSelf());

  WalkTo({30, 0, 0});
  EXPECT_FALSE(full->canCollect) << "a complete zone takes no bricks";
  WalkTo({40, 0, 0});
  EXPECT_TRUE(open->canCollect);
  // Stepping into the machine's volume also means leaving the open zone, which has to stop
  // collecting.
  WalkTo({50, 0, 0});
  EXPECT_FALSE(open->canCollect);
  EXPECT_TRUE(contacts->InBrickStation());
  EXPECT_EQ(contacts->BrickMachine(), first);
  WalkTo({60, 0, 0});
  EXPECT_TRUE(contacts->InBrickStation());
  EXPECT_EQ(contacts->BrickMachine(), first) << "the first machine met is kept";
  WalkTo(kAway);
  EXPECT_FALSE(contacts->InBrickStation());
}

}  // namespace stations_test
