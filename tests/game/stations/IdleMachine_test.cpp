// The idle machine: production up to its capacity, hand-over in batches while someone
// stands in its volume, and the two upgrades with what they change and save.
#include "game/stations/IdleMachine.h"

#include <set>

#include "engine/anim/Animator.h"
#include "engine/render/TextLabel.h"
#include "game/core/EventManager.h"
#include "game/stations/Station.h"
#include "game/ui/BuyButton.h"
#include "tests/game/stations/MachinesWorld.h"

namespace machines_test {

namespace {

// The trigger spans x and z from -2 to 2, so the origin is inside it and kAway is well outside.
// The test for missing parts cuts the head and pieceSam entries out by exact text, including the
// comma and space after them; if the wording here changes, find fails and erase throws.
const char* kMachine = R"({"name": "Machine", "transform": {"position": [0, 0, 0]}, "components": [
    {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [4, 2, 4]},
    {"type": "IdleMachine", "head": {"ref": "Machine/Head"}, "countainerPivot": {"ref": "Machine/Pivot"},
     "pieceSam": {"prefab": "prefabs/pieces/Can.json"}, "fans": [{"ref": "Machine/Fan"}], "fanSpeed": 1}],
  "children": [{"name": "Head", "transform": {"position": [0, 1.5, 1]}}, {"name": "Pivot"},
               {"name": "Fan", "components": [{"type": "Animator"}]}]})";

struct Idle : MachinesWorld {
  game::IdleMachine& Machine() { return Get<game::IdleMachine>("Machine"); }
  // A flat curve gives the same amount at every level, so saved levels do not matter to the test.
  // The settings object is shared by all scenes a test loads, so the change outlives NewScene. A
  // mode that is not in the list is passed over silently.
  void Constant(ParameterMode mode, float value) {
    for (auto& p : settings->parameters)
      if (p.mode == mode) p.amount = eng::Curve::Linear(0, value, 1, value);
  }
  // Frames until the stock is n, at most limit.
  bool RunUntilStock(int n, int limit = 2000) {
    // The stock has to equal n at the end of a frame: if it jumped past n, the loop would go on to
    // the limit. 2000 frames are 62.5 s.
    for (int i = 0; i < limit && Machine().Stock() != n; ++i) Frame();
    return Machine().Stock() == n;
  }
  // How much the stock fell in each of the next frames.
  std::vector<int> Drops(int frames) {
    // A positive entry is stock handed over and a negative one is stock made, so production during
    // these frames would show up in the pattern.
    std::vector<int> drops;
    for (int i = 0; i < frames; ++i) {
      const int before = Machine().Stock();
      Frame();
      drops.push_back(before - Machine().Stock());
    }
    return drops;
  }
};

}  // namespace

// The first piece does not wait for an interval: with 2 s between pieces they come at about 0, 2,
// 4, 6 and 8 s, which makes 5 by 9.5 s. The tenth comes at about 18 s, and the stock then stays at
// the capacity.
TEST_F(Idle, MakesAPieceEveryIntervalUpToItsCapacity) {
  Load(kMachine);
  struct Case {
    float at;  // seconds since the level began
    int stock;
  } cases[] = {{1, 1}, {9.5f, 5}, {30, 10}, {60, 10}};
  for (const Case& c : cases) {
    Run(c.at - Now());
    EXPECT_EQ(Machine().Stock(), c.stock) << "at " << c.at << " s";
  }
  EXPECT_EQ(Machine().HandedOver(), 0) << "nobody came";
  EXPECT_EQ(player->Seeds(), 0);
}

TEST_F(Idle, HandsOverInBatchesByStockOnlyWhileSomeoneStandsInIt) {
  struct Case {
    int stock;
    std::vector<int> pattern;  // stock handed over per frame, from the first
  } cases[] = {
      {150,
       [] {
         std::vector<int> p(20, 1);
         p.push_back(0);
         p.insert(p.end(), 20, 1);
         return p;
       }()},
      {60,
       [] {
         std::vector<int> p(15, 1);
         p.push_back(0);
         return p;
       }()},
      {11,
       [] {
         std::vector<int> p(10, 1);
         p.push_back(0);
         return p;
       }()},
      {10, {1, 0, 1, 0, 1, 0}},
      {8, {1, 0, 1, 0, 1, 0}},
  };
  Constant(ParameterMode::Capacity, 1000);  // room for every batch
  for (const Case& c : cases) {
    Constant(ParameterMode::MachineCapacity, static_cast<float>(c.stock));
    Constant(ParameterMode::MachineSpeed, 0.01f);
    engine.NewScene();
    Load(kMachine);
    ASSERT_TRUE(RunUntilStock(c.stock)) << c.stock;
    Run(1);
    EXPECT_EQ(Machine().Stock(), c.stock) << "full, and no one to take it";

    player->transform().SetPosition({0, 0, 0});
    int waited = 0;
    while (Machine().Stock() == c.stock && waited++ < 10) Frame();
    ASSERT_EQ(Machine().Stock(), c.stock - 1) << c.stock << ": the first piece goes once the character is in";
    std::vector<int> drops = Drops(static_cast<int>(c.pattern.size()) - 1);
    drops.insert(drops.begin(), 1);
    EXPECT_EQ(drops, c.pattern) << c.stock;
    EXPECT_EQ(player->Seeds(), c.stock - Machine().Stock()) << "every piece handed over reaches the container";
    EXPECT_EQ(Machine().HandedOver(), c.stock - Machine().Stock());
  }
}

// A handed-over piece flies into the container as a copy, so the original goes; dirt
// goes in as it is, so the container's own piece must stay.
TEST_F(Idle, HandOverLeavesNoPieceBehindAndKeepsWhatTheContainerHolds) {
  for (const char* sample : {"prefabs/pieces/Can.json", "prefabs/pieces/MudStain.json"}) {
    SCOPED_TRACE(sample);
    Constant(ParameterMode::MachineSpeed, 0.05f);
    engine.NewScene();
    std::string machine = kMachine;
    const std::string can = "prefabs/pieces/Can.json";
    machine.replace(machine.find(can), can.size(), sample);
    Load(machine);
    ASSERT_TRUE(RunUntilStock(6));
    WalkTo({0, 0, 0});  // and stays: nothing new is made
    Run(3);             // every piece handed over, every flight landed
    ASSERT_EQ(Machine().Stock(), 0);
    ASSERT_GE(Machine().HandedOver(), 6);
    ASSERT_EQ(player->Pieces().size(), static_cast<size_t>(Machine().HandedOver())) << "all reached the container";
    std::set<const game::Piece*> held;
    for (const auto& piece : player->Pieces()) {
      ASSERT_TRUE(piece) << "a piece the container holds was removed";
      EXPECT_FALSE(piece->gameObject().destroyed());
      held.insert(piece.get());
    }
    int behind = 0;
    for (const auto* child : Machine().transform().children())
      if (auto* piece = child->gameObject().GetComponent<game::Piece>(); piece && !held.contains(piece)) ++behind;
    EXPECT_EQ(behind, 0) << "pieces handed over stay behind under the machine";
  }
}

// Island 5: a tank of 30 holding 32 took the machine's 10 and read 42. The tank's
// capacity holds: the machine keeps what does not fit, and hands it over once there is room.
TEST_F(Idle, HandsOverOnlyWhatTheContainerHasRoomFor) {
  struct Case {
    int held;  // units in the container before the character steps in
    int taken;
  } cases[] = {{0, 20}, {15, 5}, {20, 0}, {22, 0}};  // the container holds 20
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    Constant(ParameterMode::MachineCapacity, 30);
    Constant(ParameterMode::MachineSpeed, 0.01f);
    engine.NewScene();
    Load(kMachine);
    if (c.held > 0) Quillfern::Managers::EventManager::OnCollectSeeds(c.held);
    player->UpgradeCapacity();  // the display takes the load in
    ASSERT_TRUE(RunUntilStock(30));
    WalkTo({0, 0, 0});
    Run(3);
    EXPECT_EQ(Currency().Collected(), c.held + c.taken) << "the container's load";
    EXPECT_EQ(Machine().Stock(), 30 - c.taken) << "what does not fit stays in the machine";
    EXPECT_EQ(player->Reference().countainerFull, true);
  }
}

TEST_F(Idle, MakesNothingWhileABodyStandsInItAndStopsHandingOverOnceItLeaves) {
  Constant(ParameterMode::MachineSpeed, 0.25f);
  Load(kMachine);
  ASSERT_TRUE(RunUntilStock(10));
  WalkTo({0, 0, 0});
  Run(2);
  EXPECT_EQ(Machine().Stock(), 0) << "ten pieces, one every other frame";
  // Three seconds at a piece every 0.25 s would be 12 pieces, so an empty machine here cannot be a
  // matter of timing.
  Run(3);
  EXPECT_EQ(Machine().Stock(), 0) << "nothing is made while someone stands in it";
  EXPECT_EQ(player->Seeds(), 10);

  WalkTo(kAway);
  // Ten pieces at 0.25 s need at most 2.5 s, so the machine is back at its level-0 capacity of 10
  // by now.
  Run(2.9f);
  const int made = Machine().Stock();
  EXPECT_GE(made, 10) << "making again, a piece every quarter of a second";
  Run(1);
  EXPECT_EQ(player->Seeds(), 10) << "no hand-over with no one there";
}

TEST_F(Idle, UpgradesChangeCapacitySizeAndFansAndAreSaved) {
  // The levels are stored before Load, because the machine reads them when it starts.
  prefs().SetInt("MachineCapacity", 2);
  prefs().SetInt("MachineSpeed", 4);
  Load(kMachine);
  game::IdleMachine& machine = Machine();
  EXPECT_EQ(machine.CapacityLevel(), 2);
  EXPECT_EQ(machine.SpeedLevel(), 4);
  // Capacity is 10 + 10 * level in the test's settings, so level 2 gives 30. The pivot's scale
  // fits 0.5 + 0.05 * level: 0.6 here and 0.65 after the upgrade.
  EXPECT_EQ(machine.MachineCapacity(), 30);
  EXPECT_FLOAT_EQ(machine.countainerPivot->localScale().x, 0.6f);

  machine.UpgradeCapacity();
  EXPECT_EQ(prefs().GetInt("MachineCapacity"), 3);
  EXPECT_EQ(machine.MachineCapacity(), 40) << "the amount at level 3, at once";
  EXPECT_FLOAT_EQ(machine.countainerPivot->localScale().y, 0.65f);
  machine.UpgradeSpeed();
  EXPECT_EQ(prefs().GetInt("MachineSpeed"), 5);
  // Each upgrade adds 0.01 to the authored fan speed of 1, whichever kind it is. The levels loaded
  // from the save, 2 and 4, add nothing.
  EXPECT_FLOAT_EQ(machine.FanSpeed(), 1.02f) << "two upgrades of any kind";
  EXPECT_FLOAT_EQ(machine.fans[0]->speed, 1.02f);

  engine.NewScene();
  // The preferences belong to the engine and not to the scene, so what the upgrades stored is
  // still there for the new machine.
  Load(kMachine);
  EXPECT_EQ(Machine().CapacityLevel(), 3) << "a new level's machine starts at the saved levels";
  EXPECT_EQ(Machine().SpeedLevel(), 5);
  EXPECT_EQ(Machine().MachineCapacity(), 40);
}

// The shipped curves: every level makes the machine hold more and work faster, and the
// idle panel's cards promise what the next level brings.
TEST_F(Idle, TheShippedMachineCurvesImproveWithEveryLevelAsTheCardsSay) {
  // The real settings are loaded through a second manager named Settings, since Load gives the
  // object named GameManager the test's own curves.
  Load(
      R"({"name": "Settings", "components": [{"type": "GameManager", "gameSettings": "settings/GameSettings.json"}]})");
  const auto* shipped = scene().Find("Settings")->GetComponent<Quillfern::Managers::GameManager>()->GameSettings();
  const auto* capacity = shipped->Parameter(ParameterMode::MachineCapacity);
  const auto* speed = shipped->Parameter(ParameterMode::MachineSpeed);
  ASSERT_TRUE(capacity && speed);
  Quillfern::Utilities::SaveSystem save(&prefs());
  // Each round compares a level with the next, so the loop stops one short of the highest. The
  // speed parameter's highest level bounds both curves.
  for (int level = 0; level < speed->MaxLevel(); ++level) {
    prefs().SetInt("MachineSpeed", level);
    prefs().SetInt("MachineCapacity", level);
    // The parameters take their level from the preferences through save, so everything about the
    // current level must be read before the stored levels are raised below.
    const float interval = speed->AmountFloat(save);
    const int shown = game::BuyButton::Convert(speed->AmountFloatNegative(save), 1000);
    // A shrinking interval makes the step's sign awkward to compare, so its size is used. Both
    // sides are whole numbers after Convert, which means that their rounding has to agree as well.
    const int promised = std::abs(game::BuyButton::Convert(speed->NextAmountStepFloat(save), 1000));
    const int held = capacity->Amount(save), more = capacity->NextAmountStep(save);
    prefs().SetInt("MachineSpeed", level + 1);
    prefs().SetInt("MachineCapacity", level + 1);
    EXPECT_GT(interval, 0) << level;
    EXPECT_LT(speed->AmountFloat(save), interval) << "level " << level + 1 << " makes pieces faster";
    EXPECT_EQ(game::BuyButton::Convert(speed->AmountFloatNegative(save), 1000) - shown, promised)
        << "the speed card at level " << level << " promises what the next level shows";
    EXPECT_EQ(capacity->Amount(save) - held, more) << level;
    EXPECT_GT(more, 0) << level;
  }
}

TEST_F(Idle, MissingPartsAreReportedAndTheMachineStaysSound) {
  struct Case {
    const char* remove;  // the field left out
    const char* warning;
  } cases[] = {
      {R"("head": {"ref": "Machine/Head"}, )", "field \"IdleMachine.head\": no output point"},
      {R"("pieceSam": {"prefab": "prefabs/pieces/Can.json"}, )", "field \"IdleMachine.pieceSam\": no piece template"}};
  for (const Case& c : cases) {
    std::string machine = kMachine;
    machine.erase(machine.find(c.remove), std::string(c.remove).size());
    engine.NewScene();
    engine.log().Clear();
    Load(machine);
    EXPECT_TRUE(Warned(c.warning)) << c.warning;
    Run(3);
    WalkTo({0, 0, 0});
    Run(1);
    EXPECT_EQ(player->Seeds(), Machine().HandedOver()) << c.warning;
  }
  EXPECT_EQ(Machine().HandedOver(), 0) << "no template, no pieces";

  settings->parameters.clear();
  engine.NewScene();
  engine.log().Clear();
  Load(kMachine);
  EXPECT_TRUE(Warned("lack the machine parameters"));
  EXPECT_EQ(Machine().MachineCapacity(), 300) << "the authored capacity";
  Run(4.5f);
  EXPECT_EQ(Machine().Stock(), 3) << "a piece every 2 s";
}

}  // namespace machines_test

namespace machines_test {

// The shipped station: its machine is wired, and standing on the pad collects its stock.
// Bodies other than the character come and go through the volume (a robot, a pushed
// crate): the hand-over follows whoever is still inside, not the last body to move, and
// a body removed while inside does not hold the machine up for ever.
TEST_F(Idle, HandsOverWhileTheCharacterStaysThoughAnotherBodyLeaves) {
  Constant(ParameterMode::Capacity, 1000);  // room for all of it
  Constant(ParameterMode::MachineCapacity, 60);
  Constant(ParameterMode::MachineSpeed, 0.01f);
  Load(std::string(kMachine) + R"(,
    {"name": "Crate", "transform": {"position": [-30, 0.5, -30]},
     "components": [{"type": "BoxCollider", "size": [0.6, 0.6, 0.6]},
                    {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]})");
  ASSERT_TRUE(RunUntilStock(60));
  GameObject& crate = *scene().Find("Crate");
  crate.transform().SetPosition({1, 0.5f, 0});
  Frames(2);
  WalkTo({0, 0, 0});
  crate.transform().SetPosition({-30, 0.5f, -30});  // the crate leaves; the character stays
  Run(4);
  EXPECT_EQ(Machine().Stock(), 0) << "all of the stock handed over";
  EXPECT_EQ(player->Seeds(), 60);

  crate.transform().SetPosition({1, 0.5f, 0});
  Frames(2);
  scene().Destroy(&crate);  // gone while inside
  WalkTo(kAway);
  Run(1);
  EXPECT_GT(Machine().Stock(), 0) << "making again once the character has left";
}

TEST_F(Idle, TheIdleStationPrefabHandsOverOnItsPad) {
  Load(R"({"prefab": "prefabs/stations/Idle.json", "name": "Idle", "transform": {"position": [5, 0, 5]}})");
  game::IdleMachine* machine = Get<game::Station>("Idle").IdleMachine();
  ASSERT_NE(machine, nullptr);
  EXPECT_TRUE(machine->head && machine->countainer && machine->countainerPivot && machine->pieceSam &&
              machine->stockText);
  EXPECT_EQ(machine->fans.size(), 2u);
  Run(5);
  // The count is taken before the character arrives, and later compared with the player's load.
  // Three pieces are expected by 5 s at the 2 s interval; the check accepts two.
  const int made = machine->Stock();
  EXPECT_GE(made, 2);
  EXPECT_EQ(machine->stockText->text, std::to_string(made) + "/10");
  WalkTo({5, 0, 5});
  Run(2.5f);  // the interval under way ends first
  EXPECT_EQ(machine->Stock(), 0);
  EXPECT_EQ(player->Seeds(), made) << "the pad's middle is inside the machine's volume";
}

}  // namespace machines_test
