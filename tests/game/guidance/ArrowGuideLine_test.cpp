// The guide arrow on the player: its states as the events come, the build phase's
// choice of goal, the boat for good once the way is open, gone on boarding, and where
// its arrow, marker and dot go.
#include "game/guidance/ArrowGuideLine.h"

#include "engine/physics/Rigidbody.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/player/BoatSystem.h"
#include "game/player/Player.h"
#include "game/progression/GateSystem.h"
#include "game/stations/BrickMachine.h"
#include "tests/game/guidance/GuidanceWorld.h"

namespace guidance_test {
namespace {

using TutorialSystem::ArrowGuideLine;
using TutorialSystem::BuildGoal;
using TutorialSystem::State;

constexpr Vec3 kPier{0, 0, 40};
// Where Arena puts its trash token; the two positions must change together.
constexpr Vec3 kTrash{-8, 0, 10};

// Fixture for the guide in a small level built from JSON. A test calls Arena, raises the game's
// events or changes the field and the counts, lets time run, and then checks the guide's state and
// where its parts are and point.
struct ArrowWorld : GuidanceWorld {
  ArrowGuideLine* guide = nullptr;

  // The player at the origin with its guide, a field of litter ahead, the pier far
  // ahead, a trash token to the left and the gates `extra` adds.
  // The guide with its parts, and guideFields in place of any of them.
  static std::string GuideComponent(const std::string& guideFields) {
    // The default set of parts. The paths begin with "Player/Guide" because Arena names the player
    // "Player" and its guide child "Guide".
    eng::Json guide = {{"type", "ArrowGuideLine"},
                       {"arrow", {{"ref", "Player/Guide/Arrow"}}},
                       {"marker", {{"ref", "Player/Guide/Marker"}}},
                       {"dot", {{"ref", "Player/Guide/Dot"}}}};
    // Keys in guideFields replace those above. Passing "arrow": null, for instance, leaves the
    // guide without its arrow while the marker and the dot stay set.
    guide.update(eng::Json::parse("{" + guideFields + "}"));
    return guide.dump();
  }
  // guideFields is the inside of a JSON object, without braces. extra is pasted after the last
  // object, so it has to begin with a comma. The player is kinematic and without gravity, which
  // keeps it at the origin unless a test moves it.
  void Arena(const std::string& guideFields = R"("radius": 3)", const std::string& extra = "") {
    std::string objects = R"(
      {"name": "Ground", "tag": "Ground", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [120, 1, 120]}]},
      {"prefab": "prefabs/Player.json", "name": "Player",
       "overrides": {".": {"Rigidbody": {"isKinematic": true, "useGravity": false},
                           "PlayerMachineManager": {"m_canAutoPickVacume": false}}},
       "components": [)" + GuideComponent(guideFields) +
                          R"(],
       "children": [{"prefab": "prefabs/guidance/GuideArrow.json", "name": "Guide"}]},
      {"name": "Field", "components": [{"type": "Spawner", "amount": 6, "spaceFixed": 1, "brush": {"ref": "Field/Brush"},
        "spawnCornerStart": {"ref": "Field/Start"}, "spawnCornerEnd": {"ref": "Field/End"},
        "pieceSample": [{"prefab": "prefabs/pieces/PaperBall.json"}]}],
       "children": [{"name": "Brush", "components": [{"type": "SpawnBrush"}]},
                    {"name": "Start", "transform": {"position": [-1, 0, 11]}},
                    {"name": "End", "transform": {"position": [1, 0, 13]}}]},
      {"prefab": "prefabs/pier/Pier.json", "name": "Pier", "transform": {"position": [0, 0, 40]}},
      {"name": "TrashToken", "tag": "Trash", "transform": {"position": [-8, 0, 10]}})";
    Level(objects + extra);
    // Looked up on every call, since tests that loop over cases build the level again and need the
    // new guide.
    guide = scene().Find("Player")->GetComponent<ArrowGuideLine>();
    Run(0.1f);  // the guide finds the trash tokens after two frame ends
  }

  eng::GameObject& Arrow() { return *guide->arrow; }
  eng::GameObject& Marker() { return *guide->marker; }
  eng::GameObject& Dot() { return *guide->dot; }
  // True when at least one part is switched on, so a false result means that all three are hidden.
  bool AnyShown() { return Arrow().activeSelf() || Marker().activeSelf() || Dot().activeSelf(); }
  // guide->Head() is an offset from the player, so the player's position is added to get a world
  // point.
  Vec3 Head() { return scene().Find("Player")->transform().position() + guide->Head(); }
  // Which way the arrow points, on the ground.
  Vec3 Pointing() {
    // The arrow may tilt up or down, so height is dropped before comparing. The dot products below
    // are then cosines of a ground angle, and 0.99 allows about 8 degrees. An arrow pointing
    // straight up would leave no length to normalise.
    Vec3 f = Arrow().transform().forward();
    f.y = 0;
    return glm::normalize(f);
  }
  // The ground direction from the player's present position, flattened like Pointing(). The goal
  // must not be straight above or below the player.
  Vec3 Toward(Vec3 goal) {
    Vec3 d = goal - scene().Find("Player")->transform().position();
    d.y = 0;
    return glm::normalize(d);
  }
  // The goal is the boat's own boatPoint, not the position of the pier that the boat comes with.
  Vec3 BoatGoal() {
    auto* boat = scene().FindObjectOfType<PlayerSystem::BoatSystem>();
    return boat->boatPoint->position();
  }
  // Destroys the pieces and then clears the spawner's list. The list is walked first, and clearing
  // it afterwards leaves no pointers to destroyed pieces behind.
  void EmptyTheField() {
    auto* spawner = scene().Find("Field")->GetComponent<game::Spawner>();
    for (auto* piece : spawner->Pieces()) scene().Destroy(&piece->gameObject());
    spawner->Pieces().clear();
  }
  // Raises the tool event without any tool object; the guide reacts to the event alone.
  void Tool() { EventManager::OnPickTool(game::ToolKind::Vacume, nullptr, true); }
  // The player's shared record. Tests write countainerEmpty here by hand, because raising the
  // container event does not put anything in the container.
  PlayerSystem::REF& Record() { return scene().Find("Player")->GetComponent<PlayerSystem::Player>()->Reference(); }
  // Looks a gate up by its name in the level. The name must exist, as the result is used without a
  // check.
  game::GateSystem& Gate(const std::string& name) { return *scene().Find(name)->GetComponent<game::GateSystem>(); }
};

// A first target gate and a second target gate ahead; the end gate beyond when asked.
std::string Gates(bool withEndGate = false) {
  // The leading comma lets the text be passed to Arena as extra. FirstGate carries the firstGates
  // flag and BuildGate has no override, which is what the guide tells them apart by. EndGate is
  // optional because its presence changes what reaching the first gate means.
  std::string gates =
      R"(, {"prefab": "prefabs/gates/TargetGate.json", "name": "FirstGate", "transform": {"position": [0, 0, 20]},
               "overrides": {".": {"GateSystem": {"firstGates": true}}}},
             {"prefab": "prefabs/gates/TargetGate.json", "name": "BuildGate", "transform": {"position": [0, 0, 24]}})";
  if (withEndGate)
    gates += R"(, {"prefab": "prefabs/gates/EndGate.json", "name": "EndGate", "transform": {"position": [0, 0, 28]}})";
  return gates;
}

TEST_F(ArrowWorld, NothingShowsBeforeTheFirstToolEventThenItLeadsToTheLitterHalfASecondLater) {
  Arena();
  Run(2);
  EXPECT_EQ(guide->GuideState(), State::Intro);
  EXPECT_FALSE(AnyShown());
  // The two checks after this stand on either side of the half second: 0.45 s is still Intro, 0.55
  // s is ShowGround.
  Tool();
  Run(0.45f);
  EXPECT_EQ(guide->GuideState(), State::Intro);
  Run(0.1f);
  EXPECT_EQ(guide->GuideState(), State::ShowGround);
  // The state changes before the parts have finished moving, so the arrow gets a second before its
  // direction is checked.
  Run(1);
  EXPECT_TRUE(Arrow().activeSelf());
  EXPECT_TRUE(Marker().activeSelf());
  EXPECT_GT(glm::dot(Pointing(), Toward({0, 0, 12})), 0.99f) << "toward the field ahead";
}

// One event order after another, with the state each leads to and when.
TEST_F(ArrowWorld, FullGoesToTheStationEmptyBackToTheLitterAndTheWonLevelToTheBoat) {
  Arena();
  Tool();
  Run(0.6f);
  ASSERT_EQ(guide->GuideState(), State::ShowGround);

  // The event asks for the change and the record says that the container really holds something.
  // The test sets both so that they agree, and does the same in reverse when the container is
  // emptied.
  EventManager::OnCountainerFull(true);
  Record().countainerEmpty = false;
  // 0.15 s falls before the 0.2 s delay, and the further 0.1 s brings it to 0.25 s, past it.
  Run(0.15f);
  EXPECT_EQ(guide->GuideState(), State::ShowGround) << "0.2 s later, not at once";
  Run(0.1f);
  EXPECT_EQ(guide->GuideState(), State::ShowStation);
  Run(1);
  EXPECT_GT(glm::dot(Pointing(), Toward(StationAt("Sell")->AiPos()->position())), 0.99f);

  EventManager::OnCountainerFull(false);
  Record().countainerEmpty = true;
  Run(0.25f);
  EXPECT_EQ(guide->GuideState(), State::ShowGround);

  // Success alone does not send the guide to the boat. With pieces still in the field it stays on
  // the litter, and it turns to the boat once the field is empty.
  EventManager::OnSuccess();
  Run(0.5f);
  EXPECT_EQ(guide->GuideState(), State::ShowGround) << "litter is left: still the litter";
  EmptyTheField();
  Run(0.3f);
  EXPECT_EQ(guide->GuideState(), State::ShowBoat);
  Run(1);
  EXPECT_GT(glm::dot(Pointing(), Toward(BoatGoal())), 0.99f);
}

TEST_F(ArrowWorld, NoLitterLeftInAnUnfinishedLevelSendsItToTheStation) {
  Arena();
  Tool();
  Run(0.6f);
  // No event is raised here. The guide finds out by itself that the litter is gone, somewhere
  // between 0.1 s and 0.3 s after the field is emptied.
  EmptyTheField();
  Run(0.1f);
  EXPECT_EQ(guide->GuideState(), State::ShowGround);
  Run(0.2f);
  EXPECT_EQ(guide->GuideState(), State::ShowStation);
}

// A swept stain fades where it lay and stays listed a while: it is no goal.
TEST_F(ArrowWorld, PiecesAlreadyTakenButStillListedAreNoGoal) {
  Arena();
  Tool();
  Run(0.6f);
  auto* spawner = scene().Find("Field")->GetComponent<game::Spawner>();
  // Without this check an empty list would let the loop below do nothing and the test pass for the
  // wrong reason.
  ASSERT_FALSE(spawner->Pieces().empty());
  // Collected() marks the pieces but the list is left as it is, so the guide has to look at each
  // piece's mark and not just at whether the list is empty.
  for (auto* piece : spawner->Pieces()) piece->Collected();
  Run(0.3f);
  EXPECT_EQ(guide->GuideState(), State::ShowStation) << "nothing left to collect";
}

TEST_F(ArrowWorld, ASecondToolEventInARowIsIgnored) {
  Arena();
  Tool();
  EventManager::OnCountainerFull(true);
  Record().countainerEmpty = false;
  Run(0.3f);
  // Counted from the first tool event this comes at 0.3 s, so its own half second would end at 0.8
  // s. The checks at 0.75 s and 0.85 s lie on both sides of that moment, and the station must hold
  // through both.
  Tool();  // would land at 0.8 s and undo the station
  Run(0.45f);
  ASSERT_EQ(guide->GuideState(), State::ShowStation) << "ground at 0.5 s, station at 0.7 s";
  Run(0.1f);
  EXPECT_EQ(guide->GuideState(), State::ShowStation);
}

TEST_F(ArrowWorld, AFirstOrEndGateReachingItsTargetPointsToTheBoatForGoodAndBoardingHidesAll) {
  // Two ways to open the path: the first gate in a level with no end gate, and the end gate
  // itself.
  for (const char* gate : {"FirstGate", "EndGate"}) {
    SCOPED_TRACE(gate);
    Arena(R"("radius": 3)", Gates(std::string(gate) == "EndGate"));
    EventManager::OnReachLevelTarget(&Gate(gate));
    // Checked with no time run since the event, so this change must not go through the delays used
    // for the litter and the station.
    EXPECT_EQ(guide->GuideState(), State::ShowBoat) << "at once";
    EXPECT_TRUE(guide->exploded);
    Run(1);
    EXPECT_TRUE(Arrow().activeSelf());
    EXPECT_GT(glm::dot(Pointing(), Toward(BoatGoal())), 0.99f);

    // Both requests would normally change the state after their delays. A full second covers
    // either delay, so neither is merely still waiting.
    Tool();
    EventManager::OnCountainerFull(true);
    Run(1);
    EXPECT_EQ(guide->GuideState(), State::ShowBoat) << "requests after the way is open change nothing";

    // Boarding hides the parts within the event call itself, before another frame runs.
    EventManager::OnEnterBoat(scene().FindObjectOfType<PlayerSystem::BoatSystem>());
    EXPECT_FALSE(AnyShown());
    // Moving the player changes where the parts belong, which makes the guide update them. They
    // must not be switched on again by that.
    scene().Find("Player")->transform().SetPosition({5, 0, 5});
    Run(1);
    EXPECT_FALSE(AnyShown()) << "gone for good, though the parts still move";
  }
}

TEST_F(ArrowWorld, AFirstGateBeforeAClosedEndGateStartsTheBuildPhaseAndTheEndGateOpensTheWay) {
  Arena(R"("radius": 3)", Gates(true));
  // The same event on the same gate opens the way in the test above. Here an unopened end gate is
  // present, so the guide enters the build phase instead and leaves exploded false.
  EventManager::OnReachLevelTarget(&Gate("FirstGate"));
  EXPECT_FALSE(guide->exploded) << "the end gate still bars the way";
  EXPECT_TRUE(guide->decorateMode);
  Run(1);
  EXPECT_GT(glm::dot(Pointing(), Toward(kTrash)), 0.99f) << "building: to the trash";
  // The end gate overrides the build phase: the arrow turns from the trash to the boat.
  EventManager::OnReachLevelTarget(&Gate("EndGate"));
  EXPECT_TRUE(guide->exploded);
  Run(1);
  EXPECT_GT(glm::dot(Pointing(), Toward(BoatGoal())), 0.99f);
}

TEST_F(ArrowWorld, InTheFirstLevelItWaitsForTheWayToOpenThenShowsTheBoat) {
  Arena(R"("radius": 3)", Gates());
  // Set after Arena, which makes the guide. In level 1 the tool and container events show nothing,
  // even after two seconds.
  guide->level = 1;
  Tool();
  EventManager::OnCountainerFull(true);
  Run(2);
  EXPECT_FALSE(AnyShown());
  EventManager::OnReachLevelTarget(&Gate("FirstGate"));
  Run(1);
  EXPECT_TRUE(Arrow().activeSelf());
  EXPECT_GT(glm::dot(Pointing(), Toward(BoatGoal())), 0.99f);
}

// Any brick carried goes to a landmark, any brick waiting is fetched, any trash carried
// goes to the machine, unless a gate still counts the trash lying about.
TEST(BuildPhaseGoal, FollowsTheCountsInOrder) {
  // The conditions are tried in order. With 1 brick, 20 waiting and 20 trashes the brick in hand
  // wins and the goal is Zone. With none in hand, 1 waiting beats 10 trashes. Trashes in hand
  // count only when no gate wants them: 5 with the gate asking gives NearestTrash, 1 without gives
  // BringTrashes.
  struct Case {
    int bricks, waiting, trashes;
    bool gateWantsTrash;
    BuildGoal goal;
  } cases[] = {
      {12, 0, 0, false, BuildGoal::Zone},          {1, 20, 20, false, BuildGoal::Zone},
      {0, 11, 0, false, BuildGoal::CollectBricks}, {0, 1, 10, true, BuildGoal::CollectBricks},
      {0, 0, 10, false, BuildGoal::BringTrashes},  {0, 0, 1, false, BuildGoal::BringTrashes},
      {0, 0, 5, true, BuildGoal::NearestTrash},    {0, 0, 0, false, BuildGoal::NearestTrash},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TutorialSystem::BuildPhaseGoal(c.bricks, c.waiting, c.trashes, c.gateWantsTrash), c.goal)
        << c.bricks << " bricks, " << c.waiting << " waiting, " << c.trashes << " trashes, gate wants trash "
        << c.gateWantsTrash;
}

// BuildGate is neither a first nor an end gate, so reaching it starts the build phase and leaves
// the way to the boat closed. With no bricks and no trashes the goal is the trash token.
TEST_F(ArrowWorld, AfterATargetGateTheBuildPhaseLeadsToTrashAndHidesTheArrowWithNoZoneToBuild) {
  Arena(R"("radius": 3)", Gates());
  Tool();
  Run(0.6f);
  EventManager::OnReachLevelTarget(&Gate("BuildGate"));
  EXPECT_TRUE(guide->decorateMode);
  EXPECT_FALSE(guide->exploded) << "a target gate that is neither first nor end opens no way to the boat";
  Run(1);
  EXPECT_GT(glm::dot(Pointing(), Toward(kTrash)), 0.99f) << "few trashes: the nearest trash token";

  auto* currency = Quillfern::Managers::GameManager::instance->CurrencyManager();
  // Bricks in hand make a zone the goal, and this level has none.
  for (int i = 0; i < 11; ++i) currency->GetBricks();
  // Kept to show that without a goal the marker and the dot stay exactly where they were, while
  // the arrow is switched off.
  const Vec3 marker = Marker().transform().position(), dot = Dot().transform().position();
  Run(0.5f);
  EXPECT_FALSE(Arrow().activeSelf()) << "bricks to build with but no zone that takes them";
  EXPECT_EQ(Marker().transform().position(), marker);
  EXPECT_EQ(Dot().transform().position(), dot);
}

// The build phase after a target gate, by the counts: bricks in hand, bricks waiting at
// the machine, trashes in hand.
TEST_F(ArrowWorld, TheBuildPhaseLeadsToAnOpenZoneTheMachinesTwoPointsOrTheNearestTrash) {
  // One count is raised per case, so each goal is reached for one reason, and the last case has
  // all counts at zero.
  struct Case {
    int bricks, waiting, trashes;
    const char* goal;  // object whose position the arrow points at
  } cases[] = {
      {3, 0, 0, "ZoneOpen"},
      {0, 2, 0, "Bricks/RecievePos"},
      {0, 0, 4, "Bricks/AiPos"},
      {0, 0, 0, "TrashToken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goal);
    // Two zones stand in the level. ZoneDone is 6 units from the player and ZoneOpen about 14, so
    // the brick case passes only if the guide skips the nearer one for its canCreate value.
    Arena(R"("radius": 3)", Gates() + R"(,
        {"prefab": "prefabs/stations/TrashToBrick.json", "name": "Bricks", "transform": {"position": [14, 0, -4]}},
        {"name": "ZoneDone", "transform": {"position": [0, 0, -6]},
         "components": [{"type": "CreateZone", "canCreate": false}]},
        {"name": "ZoneOpen", "transform": {"position": [-10, 0, -10]},
         "components": [{"type": "CreateZone", "canCreate": true}]})");
    auto* currency = Quillfern::Managers::GameManager::instance->CurrencyManager();
    for (int i = 0; i < c.bricks; ++i) currency->GetBricks();
    for (int i = 0; i < c.trashes; ++i) EventManager::OnItemCollected(game::CollectedMode::Trash);
    auto* machine = scene().FindObjectOfType<game::BrickMachine>();
    // Empty objects put straight into the machine's list, so bricks are waiting without any trash
    // being turned into them.
    for (int i = 0; i < c.waiting; ++i) machine->bricks.emplace_back(scene().CreateObject("Waiting"));
    // Confirms the set-up first: one GetBricks call gives one brick and one Trash event gives one
    // trash. A wrong count here would otherwise show up as a wrong goal.
    ASSERT_EQ(currency->Bricks(), c.bricks);
    ASSERT_EQ(currency->Trashes(), c.trashes);
    // Raised after the counts are in place, so the build phase chooses its goal from them.
    EventManager::OnReachLevelTarget(&Gate("BuildGate"));
    Run(1);
    EXPECT_TRUE(Arrow().activeSelf());
    EXPECT_GT(glm::dot(Pointing(), Toward(scene().Find(c.goal)->transform().position())), 0.99f);
  }
}

// The arrow keeps exactly the radius of 3 from the head and the dot stays within dotradius 1 of
// the marker. Three seconds let the parts settle first.
TEST_F(ArrowWorld, TheArrowHoversAtItsRadiusFromTheHeadAndTheDotStaysNearTheMarker) {
  Arena(R"("radius": 3, "dotradius": 1, "height": 0.5)", Gates());
  EventManager::OnReachLevelTarget(&Gate("FirstGate"));
  Run(3);
  EXPECT_NEAR(eng::Distance(Arrow().transform().position(), Head()), 3, 1e-3f);
  EXPECT_NEAR(Arrow().transform().position().y, Head().y, 0.05f) << "level with the head: the goal is raised alike";
  EXPECT_LE(eng::Distance(Dot().transform().position(), Marker().transform().position()), 1 + 1e-4f);
  EXPECT_TRUE(Dot().activeSelf());
}

// Run for a single frame so that a jump and a glide can be told apart. From 40 units the marker is
// under the goal at once. From 30 it covers only the share kFrame * 7 of the distance; with a
// frame of 1/60 s that would leave about 26.5 units.
TEST_F(ArrowWorld, TheMarkerJumpsUnderAFarGoalAndGlidesToANearOne) {
  struct Case {
    float distance;
    bool jumps;
  } cases[] = {{40, true}, {30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Arena(R"("radius": 3, "height": 0.5)", Gates());
    const Vec3 goal = BoatGoal();
    // Puts the player exactly c.distance from the goal along z.
    scene().Find("Player")->transform().SetPosition(goal - Vec3(0, 0, c.distance));
    // The marker starts at the player's place on the ground, so its distance to the goal is also
    // c.distance and the remainder below can be worked out.
    Marker().transform().SetPosition(scene().Find("Player")->transform().position() + Vec3(0, 0.04f, 0));
    EventManager::OnReachLevelTarget(&Gate("FirstGate"));
    const float height = Marker().transform().position().y;
    Frame();
    const Vec3 m = Marker().transform().position();
    EXPECT_EQ(m.y, height) << "its height never changes";
    // Measured in x and z only, because the marker keeps its own height and the goal's height is
    // not followed.
    const float left = glm::distance(glm::vec2(m.x, m.z), glm::vec2(goal.x, goal.z));
    if (c.jumps)
      EXPECT_LT(left, 1e-3f);
    else
      EXPECT_NEAR(left, c.distance * (1 - kFrame * 7), 0.05f);
  }
}

TEST_F(ArrowWorld, AGuideWithoutItsPartsWarnsAndStaysOff) {
  // The null replaces the default reference in GuideComponent, so the guide is built without an
  // arrow.
  Arena(R"("arrow": null, "radius": 3)", Gates());
  EXPECT_TRUE(Warned("field \"ArrowGuideLine.arrow\": is not set"));
  // The events are raised all the same, with a null boat for the boarding, to run the guide
  // through them while a part is unset.
  Tool();
  EventManager::OnReachLevelTarget(&Gate("FirstGate"));
  EventManager::OnEnterBoat(nullptr);
  Run(1);
  EXPECT_FALSE(Marker().activeSelf() && Dot().activeSelf() && guide->GuideState() != State::Intro);
}

}  // namespace
}  // namespace guidance_test
