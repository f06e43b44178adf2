// Trash carried to the brick station, bricks made on two stacks and taken by the
// player: the real station prefab, a character with the trash and brick carriers, and
// the currency manager that counts what the player sees.
#include <string>
#include <vector>

#include "engine/render/TextLabel.h"
#include "game/frame/CurrencyManager.h"
#include "game/stations/BrickMachine.h"
#include "game/stations/BrickSystem.h"
#include "game/stations/TrashSystem.h"
#include "tests/game/stations/StationsWorld.h"

namespace stations_test {

using game::BrickMachine;
using Quillfern::Managers::EventManager;

// Adds the carriers, the currency manager and one brick station to the base level, and records
// when trash arrives and bricks are received. The station stands at the origin while the character
// waits at kAway, so nothing is handed over until a test walks there.
struct Carrying : StationsWorld {
  game::CurrencyManager* currency = nullptr;
  game::TrashSystem* trash = nullptr;
  game::BrickSystem* bricks = nullptr;
  GameObject* station = nullptr;
  BrickMachine* machine = nullptr;
  std::vector<float> arrivals;   // UnloadTrash times
  std::vector<float> gotBricks;  // GetBrick times

  Carrying() {
    GameObject* managers = scene().CreateObject("Currency");
    currency = managers->AddComponent<game::CurrencyManager>();
    // The base fixture's GameManager has no currency manager set, so it is linked by hand.
    Quillfern::Managers::GameManager::instance->currencyManager = currency;
    trash = player->AddComponent<game::TrashSystem>();
    bricks = player->AddComponent<game::BrickSystem>();
    station = Place("TrashToBrick", {0, 0, 0});
    machine = station->GetComponentInChildren<BrickMachine>();
    EventManager::UnloadTrash.Subscribe(this, &Carrying::Arrived);
    EventManager::GetBrick.Subscribe(this, &Carrying::GotBrick);
    // Gives the new components a few frames to start before a test raises events at them.
    Run(3 * kFrame);
  }
  // The events are static and outlive the fixture. A subscription left behind would call into a
  // destroyed object when a later test raises them.
  ~Carrying() override {
    EventManager::UnloadTrash.Unsubscribe(this, &Carrying::Arrived);
    EventManager::GetBrick.Unsubscribe(this, &Carrying::GotBrick);
  }
  void Arrived() { arrivals.push_back(Now()); }
  void GotBrick() { gotBricks.push_back(Now()); }

  // n trash tokens reach the character, as contact handling hands them over.
  void Carry(int n) {
    // Ten units from the character, out of reach of its trigger sphere, so physics never collects
    // it. The same token is handed over n times.
    GameObject* token = Place("Trash", kAway + Vec3(0, 0, -10));
    for (int i = 0; i < n; ++i) {
      // Two separate counts must stay in step: this event raises the currency manager's number,
      // AddTrash the list that is carried.
      EventManager::OnItemCollected(game::CollectedMode::Trash);
      trash->AddTrash(token);
    }
  }
  Vec3 MachinePad() const { return machine->transform().position(); }
  std::string Texts() const {
    return machine->creatingTexts->text + " waiting, " + machine->readyTexts->text + " ready";
  }
};

// Trash spent on a gate is gone: carrying it on to the machine would pay twice.
TEST_F(Carrying, TrashPaidIntoAGateNeverBecomesBricks) {
  // 12 carried minus 5 spent leaves 7, and both the carried list and the displayed count must drop
  // to it.
  Carry(12);
  currency->UseTrashes(5);  // the way gate's price, paid at the HUD
  WalkTo({0, 0, 0});
  Run(3);
  EXPECT_EQ(arrivals.size(), 7u) << "only the trash still held reaches the machine";
  EXPECT_EQ(trash->Carried(), 0);
  EXPECT_EQ(currency->Trashes(), 0);
  // Seven bricks at 0.8 s each need 5.6 s, so all are finished by now.
  Run(8);
  // Bricks already taken by the player count as well, since the character still stands in the
  // station.
  EXPECT_EQ(machine->BricksCount() + static_cast<int>(gotBricks.size()), 7) << Texts();
}

TEST_F(Carrying, TrashLeavesOneByOneOnlyInABrickStationAndStopsWhenThePlayerLeaves) {
  Place("Collecter", {20, 0, 0});
  Carry(12);
  ASSERT_EQ(trash->Carried(), 12);
  for (auto& copy : trash->trashes) EXPECT_FALSE(copy->activeSelf()) << "carried trash is hidden";

  WalkTo({20, 0, 0});
  Run(1);
  EXPECT_EQ(trash->Carried(), 12) << "a collecter takes no trash";
  EXPECT_EQ(currency->Trashes(), 12);

  WalkTo({0, 0, 0});
  const float entered = Now();
  Run(0.2f);
  const int afterAFifth = trash->Carried();
  // About four pieces leave in 0.2 s at one per 0.05 s, which gives 8; one more or less is allowed
  // because waits end on whole frames.
  EXPECT_GE(afterAFifth, 7);
  EXPECT_LE(afterAFifth, 9) << "one per 0.05 s";
  WalkTo(kAway);
  Run(1);
  EXPECT_EQ(trash->Carried(), afterAFifth) << "nothing leaves once the player is out";
  EXPECT_EQ(currency->Trashes(), afterAFifth);

  WalkTo({0, 0, 0});
  Run(0.6f);
  EXPECT_EQ(trash->Carried(), 0);
  EXPECT_EQ(currency->Trashes(), 0);
  // Lets the last pieces finish their half-second flights before arrivals are counted.
  Run(1);
  ASSERT_EQ(arrivals.size(), 12u);
  // The clock was read after WalkTo's two frames, when the first piece could already be flying, so
  // the lower limit lies below half a second.
  EXPECT_GE(arrivals.front() - entered, 0.45f) << "a flight lasts half a second";
  EXPECT_LE(arrivals.front() - entered, 0.6f);
  // A unit that has become a brick is no longer waiting, so only the sum of the two stays at 12.
  EXPECT_EQ(machine->TrashesWaiting() + machine->BricksCount(), 12) << "each arrival gives the machine one";
}

TEST_F(Carrying, TheMachineMakesABrickEvery0Point8SecondsOnAlternatingStacks) {
  // Raises the arrival event directly, so no carrying or flight time blurs the machine's rhythm.
  for (int i = 0; i < 5; ++i) EventManager::OnUnloadTrash();
  EXPECT_EQ(Texts(), "5 waiting, 0 ready");
  std::vector<float> made;
  // The limit on the clock ends the loop if the machine never makes its fifth brick.
  while (machine->BricksCount() < 5 && Now() < 10) {
    const int before = machine->BricksCount();
    Run(kFrame);
    if (machine->BricksCount() > before) made.push_back(Now());
  }
  ASSERT_EQ(made.size(), 5u);
  // Five bricks have four gaps between them, 4 x 0.8 = 3.2 s. The tolerance covers the 1/32 s
  // steps in which the times are read.
  EXPECT_NEAR(made.back() - made.front(), 3.2f, 0.05f);
  EXPECT_EQ(Texts(), "0 waiting, 5 ready");
  Run(0.3f);  // the last one's fall
  const Vec3 a = machine->brickPoints[0]->position(), b = machine->brickPoints[1]->position();
  const struct {
    Vec3 base;
    float height;
  } expected[] = {{a, 0}, {b, 0}, {a, 0.5f}, {b, 0.5f}, {a, 1.0f}};
  // Brick i belongs on stack i % 2 at height (i / 2) * 0.5 with whole division, so brick 4 lies on
  // the first stack at 1.0.
  for (int i = 0; i < 5; ++i) {
    const Vec3 at = machine->bricks[i]->transform().position();
    EXPECT_NEAR(glm::distance(at, expected[i].base + Vec3(0, expected[i].height, 0)), 0, 1e-4f) << "brick " << i;
  }
}

TEST_F(Carrying, BricksAreTakenNewestFirstOnePerTenthAndNeverBelowZero) {
  for (int i = 0; i < 3; ++i) EventManager::OnUnloadTrash();
  // Three bricks take 2.4 s.
  Run(2.5f);
  ASSERT_EQ(machine->BricksCount(), 3);
  // Remembered now, because the machine's list no longer ends with this brick once it is taken.
  const GameObject* newest = machine->bricks.back().get();
  WalkTo(MachinePad());
  while (machine->BricksCount() == 3 && Now() < 10) Run(kFrame);
  const float firstTaken = Now();
  EXPECT_EQ(machine->BricksCount(), 2);
  EXPECT_NE(newest->transform().parent(), &machine->transform()) << "the newest goes first";
  // Run rounds 0.1 s up to four frames, 0.125 s, enough for exactly one more brick.
  Run(0.1f);
  EXPECT_EQ(machine->BricksCount(), 1) << "one per 0.1 s";
  Run(0.1f);
  EXPECT_EQ(machine->BricksCount(), 0);
  Run(1);
  ASSERT_EQ(gotBricks.size(), 3u) << "each brick raises GetBrick once";
  // The tolerance is a little over two frames, since both the taking and the arrival are noticed
  // only on frame ends.
  EXPECT_NEAR(gotBricks.front() - firstTaken, 1.0f / 3, 0.07f) << "a flight lasts 1/speed";
  EXPECT_EQ(currency->Bricks(), 3);
  EXPECT_EQ(Texts(), "0 waiting, 0 ready");

  Run(2);
  EXPECT_EQ(gotBricks.size(), 3u) << "an empty machine gives nothing";
  // Five are spent while three are held, so the last two find nothing left.
  for (int i = 0; i < 5; ++i) currency->UseBricks();
  EXPECT_EQ(currency->Bricks(), 0) << "spending more than held stops at zero";
}

TEST_F(Carrying, ASpentBrickFliesToTheZoneAndIsRemoved) {
  // The carrier was added in code and has no sample of its own, so it borrows the station
  // machine's.
  bricks->brickSample = machine->brickSample;
  // Looks only at the scene's top level, where a spent brick flies on its own, and skips bricks
  // already marked destroyed.
  auto flying = [&] {
    std::vector<eng::Transform*> found;
    for (eng::Transform* root : scene().roots())
      if (root->gameObject().name() == "Brick" && !root->gameObject().destroyed()) found.push_back(root);
    return found;
  };
  EventManager::OnUseBrick({6, 0, 6});
  Run(kFrame);
  ASSERT_EQ(flying().size(), 1u);
  const float before = glm::distance(flying()[0]->position(), Vec3(6, 0, 6));
  // Eight frames in all, 0.25 s, so the brick is closer but still short of its third of a second;
  // the next run takes it to about 0.47 s.
  Run(0.2f);
  ASSERT_EQ(flying().size(), 1u);
  EXPECT_LT(glm::distance(flying()[0]->position(), Vec3(6, 0, 6)), before);
  Run(0.2f);
  EXPECT_TRUE(flying().empty()) << "removed after its third of a second";
}

TEST_F(Carrying, AMachineWithoutStackBasesWarnsAndPilesOnItself) {
  GameObject* bare = scene().CreateObject("BareMachine");
  bare->transform().SetPosition({30, 0, 0});
  auto* lone = bare->AddComponent<BrickMachine>();
  lone->brickSample = machine->brickSample;
  Run(kFrame);
  EXPECT_TRUE(engine.log().Contains("BareMachine\", field \"BrickMachine.brickPoints\"", eng::LogLevel::Warning));
  // Called directly so that only this machine gets the trash; the event would feed the station's
  // machine as well.
  lone->GetTrash();
  lone->GetTrash();
  // Two bricks take 1.6 s, and the rest leaves time for the second one's fall.
  Run(2);
  ASSERT_EQ(lone->BricksCount(), 2);
  // The second brick would start the second stack at height 0. With no bases, that is the
  // machine's own position.
  EXPECT_NEAR(glm::distance(lone->bricks[1]->transform().position(), Vec3(30, 0, 0)), 0, 1e-4f);
}

}  // namespace stations_test
