// Tools: the automatic pick-up, the flight into the hands, showing in the hands or
// stowed, the lying tool's model, and the upgrade feedback.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerMachineManager.h"
#include "game/player/ToolSpawner.h"
#include "tests/game/player/PlayerWorld.h"

using game::ToolKind;
using PlayerSystem::PlayerMachineManager;
using Quillfern::Managers::EventManager;

namespace {

// Notes the frame of each pick as well as its kind, so a test can tell two picks in one frame from
// two in a row. It hears events from its Start on, so a frame has to run before the first pick of
// interest.
struct PickLog : eng::Component {
  std::vector<std::pair<ToolKind, int64_t>> picks;  // kind and frame
  void Start() override { EventManager::PickTool.Subscribe(this, &PickLog::Pick); }
  void OnDisable() override { EventManager::PickTool.Unsubscribe(this, &PickLog::Pick); }
  void Pick(ToolKind kind, eng::GameObject*, bool) { picks.emplace_back(kind, time().frameCount); }
};

// Loads the level with the chosen automatic pick-ups and follows a tool through it. A pick arrives
// as a PickTool event, whether from the timer, GiveTool or a lying tool; the machine manager then
// shows the model and brings it to the hand, while the stowed copy and the character's animator
// follow over later frames.
struct Tools : player_test::PlayerWorld {
  PlayerMachineManager* tools = nullptr;
  PickLog* log = nullptr;
  void Start(bool autoVacume, bool autoSweeper) {
    Load(player_test::SpawnerJson("Litter"), autoVacume, autoSweeper);
    tools = player->GetComponent<PlayerMachineManager>();
    log = scene().CreateObject("Log")->AddComponent<PickLog>();
    Frame();
  }
  // The manager's arrays are indexed by the value of ToolKind: the vacuum's entries are at 0 and
  // the sweeper's at 1, which the tests also use directly.
  eng::GameObject& Model(ToolKind k) { return *tools->tools[static_cast<size_t>(k)]; }
  eng::Animator& Stowed(ToolKind k) { return *tools->toolsAnimZapas[static_cast<size_t>(k)]; }
  eng::Animator& Character() { return *player->GetComponent<PlayerSystem::PlayerAnimation>()->anim; }
};

}  // namespace

TEST_F(Tools, TheVacuumFliesInThreeSecondsIntoTheLevelAndIsStowedTwoSecondsLater) {
  Start(true, false);
  EXPECT_FALSE(Model(ToolKind::Vacume).activeSelf());
  EXPECT_FALSE(Stowed(ToolKind::Vacume).gameObject().activeSelf());
  // Start has already run two frames, so these 21 bring the total to 23 * 0.125 = 2.875 s, just
  // short of the pick-up. The two frames after them reach 3.125 s.
  Run(3 - 3 * player_test::kFrame);
  EXPECT_FALSE(player->WithTool());
  Run(2 * player_test::kFrame);
  ASSERT_TRUE(player->WithTool());
  EXPECT_EQ(tools->Current(), ToolKind::Vacume);
  EXPECT_TRUE(player->Vacuming());
  EXPECT_TRUE(Model(ToolKind::Vacume).activeSelf());
  Run(0.5f);
  eng::Transform* hand = tools->toolTargets[0].get();
  EXPECT_EQ(Model(ToolKind::Vacume).transform().parent(), hand) << "in the hands after half a second";
  EXPECT_EQ(Model(ToolKind::Vacume).transform().localPosition(), eng::Vec3(0));
  EXPECT_TRUE(Stowed(ToolKind::Vacume).gameObject().activeSelf());
  EXPECT_TRUE(Character().GetBool("Vacuming"));
  Run(1.5f);
  EXPECT_FALSE(player->Vacuming()) << "nothing in reach";
  // The animator's flag follows the player's state one frame later.
  Frame();
  EXPECT_FALSE(Character().GetBool("Vacuming"));
  // The animators need time to finish their transitions before their states are compared.
  Run(0.5f);
  EXPECT_EQ(tools->toolsAnim[0]->currentStateName(), "Hidden") << "off the hands";
  EXPECT_EQ(Stowed(ToolKind::Vacume).currentStateName(), "Shown") << "on the back";
}

// Both picks fall in one frame, vacuum first, so the sweeper replaces it. The order of the log
// matters as much as its size.
TEST_F(Tools, WithBothFlagsTheSweeperIsHeld) {
  Start(true, true);
  Run(3.25f);
  ASSERT_EQ(log->picks.size(), 2u);
  EXPECT_EQ(log->picks[0].first, ToolKind::Vacume);
  EXPECT_EQ(log->picks[1].first, ToolKind::Sweeper);
  EXPECT_EQ(log->picks[0].second, log->picks[1].second) << "in the same frame";
  EXPECT_EQ(tools->Current(), ToolKind::Sweeper);
  EXPECT_FALSE(Model(ToolKind::Vacume).activeSelf());
  EXPECT_TRUE(Model(ToolKind::Sweeper).activeSelf());
  Run(0.5f);
  EXPECT_EQ(Model(ToolKind::Sweeper).transform().parent(), tools->toolTargets[1].get());
}

TEST_F(Tools, GivingTheToolUpHidesItAndPlaysNoTool) {
  Start(false, false);
  GiveTool();
  Run(1);
  EventManager::OnPickTool(ToolKind::Vacume, nullptr, false);
  // These checks run before the next frame: the event's handlers have to drop the tool and hide
  // its model immediately. The animator gets a frame before its state is read.
  EXPECT_FALSE(player->WithTool());
  EXPECT_FALSE(tools->WithTool());
  EXPECT_FALSE(Model(ToolKind::Vacume).activeSelf());
  Frame();
  EXPECT_EQ(Character().currentStateName(), "PutAway");
}

TEST_F(Tools, TheSweeperPlaysItsOwnTrigger) {
  Start(false, false);
  GiveTool(ToolKind::Sweeper);
  Frame();
  EXPECT_EQ(Character().currentStateName(), "TakeTool");
  // The vacuum's trigger was never set: nothing is left to fire once the sweeper's ran.
  Run(0.75f);
  EXPECT_NE(Character().currentStateName(), "TakeTool");
}

// Three seconds is longer than the two after which an idle tool is stowed, so the copy on the back
// is already showing when the feedback is played.
TEST_F(Tools, AnUpgradeBouncesTheStowedCopy) {
  Start(false, false);
  GiveTool();
  Run(3);
  player->FeedbackTool();
  Frame();
  EXPECT_EQ(Stowed(ToolKind::Vacume).currentStateName(), "Feedback");
}

TEST_F(Tools, ALyingToolShowsTheModelOfItsKind) {
  // Loads the level directly, because Start has no way to add a lying tool. The tool lies at (8,
  // 0, 8), away from the character, so it isn't picked up while its model is checked.
  Load(player_test::SpawnerJson("Litter") +
       R"(, {"prefab": "prefabs/tools/Tool.json", "name": "Broom", "transform": {"position": [8, 0, 8]},
      "overrides": {".": {"ToolSpawner": {"toolKind": "Sweeper"}}}})");
  auto* spawner = scene().Find("Broom")->GetComponent<PlayerSystem::ToolSpawner>();
  EXPECT_EQ(spawner->ToolKind(), ToolKind::Sweeper);
  ASSERT_NE(spawner->ToolObj(), nullptr);
  EXPECT_EQ(spawner->ToolObj(), spawner->tools[1].get());
  EXPECT_TRUE(spawner->tools[1]->activeSelf());
  EXPECT_FALSE(spawner->tools[0]->activeSelf());
  EXPECT_TRUE(spawner->CompareTag("Tool"));
}

// A lying tool without a model still hands its tool over, from the hands themselves.
TEST_F(Tools, ALyingToolWithoutAModelIsReportedAndStillPickedUp) {
  Load(player_test::SpawnerJson("Litter") +
       R"(, {"prefab": "prefabs/tools/Tool.json", "name": "Broom", "transform": {"position": [8, 0, 8]},
      "overrides": {".": {"ToolSpawner": {"toolKind": "Sweeper", "tools": []}}}})");
  tools = player->GetComponent<PlayerMachineManager>();
  bool reported = false;
  // The report must name the object, the field and the tool kind, so whoever edits the level can
  // find the entry.
  for (auto& line : engine.log().Lines())
    reported = reported ||
               line.text.find("object \"Broom\", field \"ToolSpawner.tools\": has no model for its tool Sweeper") !=
                   std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_EQ(scene().Find("Broom")->GetComponent<PlayerSystem::ToolSpawner>()->ToolObj(), nullptr);
  MovePlayer({8, 0, 8});
  // One second covers both the contact and the half-second flight to the hand.
  Run(1);
  EXPECT_FALSE(scene().Find("Broom")->activeSelf()) << "walked into";
  EXPECT_EQ(tools->Current(), ToolKind::Sweeper);
  EXPECT_TRUE(Model(ToolKind::Sweeper).activeSelf());
  EXPECT_EQ(Model(ToolKind::Sweeper).transform().parent(), tools->toolTargets[1].get()) << "in the hands";
}
