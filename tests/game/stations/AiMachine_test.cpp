// Robot collectors: what they choose, how long they wait at a piece, when they drive
// home, and what a load pays.
#include "game/stations/AiMachine.h"

#include "game/player/Countainer.h"
#include "game/stations/RobotDock.h"
#include "game/stations/Station.h"
#include "tests/game/stations/MachinesWorld.h"

namespace machines_test {

namespace {

using game::AiMachine;
using game::Piece;

// A station whose working rectangle is x, z in [-10, 10] around the origin, unloading
// at (0, 0, -12); and a robot on it.
const char* kYard = R"(
  {"name": "Yard", "components": [{"type": "Station", "mode": "Shop", "startPoint": {"ref": "Yard/Start"},
     "endPoint": {"ref": "Yard/End"}, "aiPos": {"ref": "Yard/AiPos"}}],
   "children": [{"name": "Start", "transform": {"position": [-10, 0, -10]}},
                {"name": "End", "transform": {"position": [10, 0, 10]}},
                {"name": "AiPos", "transform": {"position": [0, 0, -12]}}]},
  {"name": "Robot", "transform": {"position": [0, 0, -12]},
   "components": [{"type": "AiMachine", "countainer": {"ref": "Robot/Tank"}}],
   "children": [{"name": "Tank", "components": [{"type": "Countainer"}]}]})";

// Drives one robot, or two, around a small yard. A test loads the yard, places pieces, sets a load
// or position if it needs one, and calls Init with the station; from then on the robot acts only
// as frames run. What it did is read from its load, its position, the gold and the spawner's list.
struct Robots : MachinesWorld {
  AiMachine& Robot(const std::string& name = "Robot") { return Get<AiMachine>(name); }
  game::Station& Yard() { return Get<game::Station>("Yard"); }
  void LoadYard(const std::string& extra = SpawnerJson("Litter")) { Load(std::string(kYard) + ", " + extra); }
  // Runs until the robot's load changes, at most limit seconds; returns the time.
  float UntilLoadChanges(AiMachine& robot, float limit = 30) {
    const int before = robot.seeds;
    // The limit counts from now, not from the start of the level. A timeout returns a time as
    // well, so a caller that must know whether a piece was taken has to check the load.
    const float end = Now() + limit;
    while (robot.seeds == before && Now() < end) Frame();
    return Now();
  }
};

}  // namespace

TEST_F(Robots, SetLevelSetsPauseAndSpeedFromLevelOne) {
  LoadYard();
  // The pause is one second divided by the level, and the speed is 1.4 plus 0.7 for each level
  // above the first: level 4 gives 0.25 and 1.4 + 3 * 0.7 = 3.5. Levels below 1 count as 1.
  struct Case {
    int level;
    int taken;
    float thinkDelay;
    float speed;
  } cases[] = {{1, 1, 1, 1.4f}, {2, 2, 0.5f, 2.1f}, {4, 4, 0.25f, 3.5f}, {0, 1, 1, 1.4f}, {-3, 1, 1, 1.4f}};
  for (const Case& c : cases) {
    Robot().SetLevel(c.level);
    EXPECT_EQ(Robot().machineLevel, c.taken) << c.level;
    EXPECT_FLOAT_EQ(Robot().thinkDelay, c.thinkDelay) << c.level;
    EXPECT_FLOAT_EQ(Robot().movementSpeed, c.speed) << c.level;
  }
  EXPECT_TRUE(Warned("field \"AiMachine.level\": 0 taken as 1"));
}

TEST_F(Robots, ChoosesTheNearestCollectablePieceInsideTheRectangleOnly) {
  LoadYard();
  Robot().Init(&Yard());
  Robot().transform().SetPosition({0, 0, -9});
  // From (0, 0, -9) this piece is 1.5 away, the far one about 18.8 and the near one about 3.6, so
  // by distance alone it would win every choice below.
  Piece& outside = Place({0, 0, -10.5f});  // nearer, but over the rectangle's edge
  Piece& far = Place({8, 0, 8});
  EXPECT_EQ(Robot().FindClosestPiece(), &far);
  Piece& near = Place({2, 0, -6});
  EXPECT_EQ(Robot().FindClosestPiece(), &near);
  near.Collected();
  EXPECT_EQ(Robot().FindClosestPiece(), &far) << "a piece already taken is not chosen";
  (void)outside;
}

TEST_F(Robots, WaitsAtAPieceForTheLevelsItLacks) {
  // The wait is one second for each level the piece is above the robot, and none when the robot is
  // level with it or higher: 4 - 1 gives 3 seconds.
  struct Case {
    int robotLevel;
    int pieceLevel;
    float wait;
  } cases[] = {{2, 0, 0}, {2, 2, 0}, {2, 3, 1}, {1, 4, 3}};
  for (const Case& c : cases) {
    // Each case gets a new scene, so the robot must be looked up again after loading; a reference
    // from the case before belongs to the scene that was replaced.
    engine.NewScene();
    LoadYard();
    AiMachine& robot = Robot();
    robot.transform().SetPosition({3, 0, 3});
    Place({3, 0, 3}, c.pieceLevel);  // under the robot: the drive takes one frame
    robot.Init(&Yard());
    // Set after Init on purpose: at level 2 the pause is 0.5 seconds, yet the first one, already
    // under way, still lasts the full second that the expected time counts.
    robot.SetLevel(c.robotLevel);
    const float started = Now();
    const float taken = UntilLoadChanges(robot);
    // The first pause was begun before the level was set; then a frame of driving and the wait.
    const float expected = 1 + c.wait;
    EXPECT_NEAR(taken - started, expected, 3 * kFrame) << c.robotLevel << " at a level-" << c.pieceLevel << " piece";
    // A piece is worth its level plus one, so a level-0 piece adds 1 unit and a level-4 piece adds
    // 5.
    EXPECT_EQ(robot.seeds, c.pieceLevel + 1);
  }
}

TEST_F(Robots, UnloadsInStepsByLoadAndPaysATenthOfAGoldPerUnit) {
  LoadYard();
  AiMachine& robot = Robot();  // standing at its unloading point, with nothing to take
  robot.seeds = 37;
  robot.Init(&Yard());
  const float golds = static_cast<float>(Currency().Golds());
  std::vector<int> steps;
  for (int frame = 0; frame < 200 && robot.seeds > 0; ++frame) {
    const int before = robot.seeds;
    Frame();
    // Frames that unload nothing are left out, so the list shows the size of each step and not
    // when it came.
    if (robot.seeds != before) steps.push_back(before - robot.seeds);
  }
  // 14 steps of 2 take 28 of the 37 units. The last of them starts from 11, still above 10, and
  // leaves 9 to go one by one.
  std::vector<int> expected(14, 2);
  expected.insert(expected.end(), 9, 1);
  EXPECT_EQ(steps, expected) << "2 a frame down to 9 left, then 1";
  EXPECT_EQ(Currency().Golds() - golds, 3);
  EXPECT_EQ(robot.GoldEarned(), 3);

  // The 7 units left under a gold count towards the next trip's.
  Place({0, 0, -6}, 2);
  // Returns when the 3 units of the level-2 piece are aboard; the run after it leaves time for the
  // drive home and the unloading.
  UntilLoadChanges(robot);
  Run(10);
  EXPECT_EQ(robot.seeds, 0);
  EXPECT_EQ(Currency().Golds() - golds, 4) << "37 + 3 units make 4 gold";
}

// The bands change above 10: 11 units go 2 then 1 a frame, 10 go 1 a frame.
TEST_F(Robots, UnloadStepsChangeAboveTenUnits) {
  // Both loads take ten steps, so only the sizes tell the two bands apart.
  struct Case {
    int seeds;
    std::vector<int> steps;
  } cases[] = {{11, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1}}, {10, std::vector<int>(10, 1)}};
  for (const Case& c : cases) {
    engine.NewScene();
    LoadYard();
    AiMachine& robot = Robot();
    robot.seeds = c.seeds;
    robot.Init(&Yard());
    std::vector<int> steps;
    for (int frame = 0; frame < 100 && robot.seeds > 0; ++frame) {
      const int before = robot.seeds;
      Frame();
      if (robot.seeds != before) steps.push_back(before - robot.seeds);
    }
    EXPECT_EQ(steps, c.steps) << c.seeds << " units";
  }
}

TEST_F(Robots, DrivesHomeWhenFullEvenWithAPieceInReach) {
  LoadYard();
  AiMachine& robot = Robot();
  robot.transform().SetPosition({5, 0, 5});
  Piece& piece = Place({5.5f, 0, 5});
  // Set before Init, because countainerFull is checked straight after it, before a frame has run.
  robot.seeds = 20;  // the capacity
  robot.Init(&Yard());
  EXPECT_TRUE(robot.countainerFull);
  Run(2);
  EXPECT_TRUE(Listed(piece)) << "not taken";
  EXPECT_LT(robot.transform().position().z, 1) << "on its way home";
  while (robot.seeds > 0 && Now() < 20) Frame();
  EXPECT_EQ(Currency().Golds(), 2) << "home and paid";
  EXPECT_TRUE(Listed(piece));
  // The trip home paid 20 units as 2 gold and left the robot empty, so the next change of load can
  // only be the piece it passed over.
  UntilLoadChanges(robot);
  EXPECT_EQ(robot.seeds, 1) << "then back for the piece chosen before the trip";
  EXPECT_FALSE(Listed(piece));
}

TEST_F(Robots, DrivesHomeWhenNothingIsLeftWhileCarrying) {
  LoadYard();
  AiMachine& robot = Robot();
  robot.transform().SetPosition({5, 0, 5});
  Place({6, 0, 5}, 1);
  robot.Init(&Yard());
  // The level-1 piece brings 2 units, far below the capacity of 20, so it is the empty yard and
  // not a full load that sends the robot home.
  UntilLoadChanges(robot);
  EXPECT_EQ(robot.seeds, 2);
  const Vec3 home = Yard().AiPos()->position();
  const Vec3 from = robot.transform().position();
  Run(1.5f + eng::Distance(from, home) / robot.movementSpeed);
  EXPECT_EQ(robot.seeds, 0);
  // The way home is about 18 units long, so the robot may unload from up to about 1.8 units away.
  EXPECT_LT(eng::Distance(robot.transform().position(), home), eng::Distance(from, home) * 0.1f + 0.01f)
      << "a tenth of the way short of its unloading point";
  EXPECT_EQ(robot.countainer->Size(), 0) << "its display shows the empty load";
}

TEST_F(Robots, WithNothingInItsSpawnersPartItMovesToTheNearestOther) {
  LoadYard(SpawnerJson("Litter", {0, 0, -11}, 1) + ", " + SpawnerJson("Far", {30, 0, 30}, 1) + ", " +
           SpawnerJson("Near", {20, 0, 0}, 12));
  AiMachine& robot = Robot();
  // The piece belongs to a spawner that stands at x = 20, outside the rectangle. The piece's own
  // place decides whether the robot may take it, not its spawner's.
  Piece& piece = Place({8, 0, 0}, 0, "Near");  // inside the yard's rectangle
  // The robot stands 1 unit from Litter, about 23 from Near and about 52 from Far. Litter is
  // nearest but has no pieces, so the robot has to move on to Near.
  EXPECT_EQ(robot.FindClosestSpanwer(nullptr), &Spawner("Litter")) << "the nearest";
  robot.Init(&Yard());
  UntilLoadChanges(robot);
  EXPECT_EQ(robot.spawner.get(), &Spawner("Near"));
  EXPECT_FALSE(Listed(piece, "Near"));
}

TEST_F(Robots, APieceTakenMeanwhileIsNeverTakenTwice) {
  LoadYard(SpawnerJson("Litter") + R"(, {"name": "Robot2", "transform": {"position": [0, 0, -12]},
             "components": [{"type": "AiMachine"}]})");
  Place({0, 0, 4});
  Robot().Init(&Yard());
  Get<AiMachine>("Robot2").Init(&Yard());
  AiMachine& other = Get<AiMachine>("Robot2");
  Run(7);
  EXPECT_EQ(Robot().PiecesTaken() + other.PiecesTaken(), 1) << "both drove to it; one took it";
  EXPECT_EQ(Robot().seeds + other.seeds, 1);

  Piece& grabbed = Place({0, 0, 8});
  Run(1.5f);
  grabbed.Collected();  // the player's vacuum takes it on the way
  // Removes the grabbed piece from the list by position, which relies on it being the last one
  // placed. Here the piece is both marked and unlisted; the next test tries each sign alone.
  Spawner().Pieces().pop_back();
  Run(10);
  EXPECT_EQ(Robot().PiecesTaken() + other.PiecesTaken(), 1) << "nothing for a piece someone else took";
}

// Each of the two signs alone keeps the robot off a piece it drove to: the spawner gave
// it away (still unmarked), or it is marked collected (still listed).
TEST_F(Robots, APieceGoneOnTheWayIsLeftByEitherSignAlone) {
  struct Case {
    const char* what;
    bool givenAway;
  } cases[] = {{"given away by the spawner", true}, {"marked collected", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.NewScene();
    LoadYard();
    Piece& piece = Place({0, 0, 4});
    Robot().Init(&Yard());
    Run(1.5f);  // thinking, then on its way
    // Makes sure the piece is still untouched when it is taken away; otherwise the checks below
    // would prove nothing about the drive.
    ASSERT_EQ(Robot().PiecesTaken(), 0);
    if (c.givenAway)
      Spawner().Take(piece);
    else
      piece.Collected();
    Run(15);
    EXPECT_EQ(Robot().PiecesTaken(), 0);
    EXPECT_EQ(Robot().seeds, 0);
    EXPECT_EQ(piece.gameObject().activeSelf(), true) << "the robot never hid it";
  }
}

TEST_F(Robots, BadWiringIsReportedAndMakesNoGold) {
  LoadYard();
  Robot().Init(nullptr);
  EXPECT_TRUE(Warned("field \"AiMachine.station\": started without a station"));
  Run(3);
  EXPECT_EQ(Robot().transform().position(), Vec3(0, 0, -12)) << "it stays where it is";

  engine.NewScene();
  // Clears the warnings of the part before, so the one checked next must come from this scene.
  engine.log().Clear();
  Load(kYard);  // no spawner anywhere
  // At ten units a gold this load would pay 3, and the robot already stands at the unloading
  // point, so the gold staying at 0 shows that it does not even unload without a spawner.
  Robot().seeds = 30;
  Robot().Init(&Yard());
  EXPECT_TRUE(Warned("field \"AiMachine.spawner\": no spawner in the scene"));
  Run(5);
  EXPECT_EQ(Currency().Golds(), 0);
  EXPECT_EQ(Robot().seeds, 30) << "nothing lost: it waits for a spawner";

  engine.NewScene();
  engine.log().Clear();
  LoadYard(SpawnerJson("Litter") + R"(, {"name": "Dock", "components": [{"type": "RobotDock",
             "robots": [{"ref": "Robot"}]}]})");
  // The dock names a robot but gives neither value, and the warning is expected from loading
  // alone, with no Init call and no frames run by the test.
  EXPECT_TRUE(Warned("neither a station nor a level"));
}

TEST_F(Robots, ADockBehindAPadStartsItsRobotsWhenTheStationIsBought) {
  LoadYard(SpawnerJson("Litter") + R"(, {"name": "Garage", "active": false, "components": [{"type": "RobotDock",
             "station": {"ref": "Yard"}, "robots": [{"ref": "Robot"}], "level": 3, "startDelay": 1}]})");
  Place({0, 0, -8});
  Run(3);
  EXPECT_EQ(Robot().seeds, 0) << "not bought yet";
  // An empty station shows that the robot was never started, which the load of 0 alone would not
  // prove.
  EXPECT_FALSE(Robot().station);
  scene().Find("Garage")->SetActive(true);
  Run(0.5f);
  EXPECT_FALSE(Robot().station) << "waiting for the station to rise";
  // Together with the half second before, this makes 1.1 seconds, just past the dock's startDelay
  // of 1.
  Run(0.6f);
  EXPECT_EQ(Robot().station.get(), &Yard());
  EXPECT_EQ(Robot().machineLevel, 3);
  Run(3);
  EXPECT_EQ(Robot().PiecesTaken(), 1);
}

// Islands 5 and 10 sell the workshop (an upgrade) and the garage (the station) on two
// pads, in either order: the upgrade must hold both ways.
TEST_F(Robots, TheUpgradeHoldsWhicheverDockGoesLiveFirst) {
  // The workshop gives a level but no station, and the garage a station but no level. With the
  // workshop first, the garage's later start must not put the robot back to level 1; with the
  // garage first, the level must reach a robot already at work.
  for (bool upgradeFirst : {true, false}) {
    engine.NewScene("Island5", 5);
    LoadYard(SpawnerJson("Litter") + R"(, {"name": "Garage", "active": false, "components": [{"type": "RobotDock",
               "station": {"ref": "Yard"}, "robots": [{"ref": "Robot"}]}]},
               {"name": "Workshop", "active": false, "components": [{"type": "RobotDock",
               "robots": [{"ref": "Robot"}], "level": 4}]})");
    for (const char* dock : {upgradeFirst ? "Workshop" : "Garage", upgradeFirst ? "Garage" : "Workshop"}) {
      scene().Find(dock)->SetActive(true);
      // Lets the first dock take effect before the second goes live, so the two orders really
      // differ.
      Run(0.2f);
    }
    EXPECT_EQ(Robot().station.get(), &Yard()) << "upgrade first: " << upgradeFirst;
    EXPECT_EQ(Robot().machineLevel, 4) << "upgrade first: " << upgradeFirst;
    EXPECT_FLOAT_EQ(Robot().thinkDelay, 0.25f) << "upgrade first: " << upgradeFirst;
    EXPECT_FLOAT_EQ(Robot().movementSpeed, 3.5f) << "upgrade first: " << upgradeFirst;
  }
}

}  // namespace machines_test
