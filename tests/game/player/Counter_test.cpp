// The load counter above the character and the character's animation flags.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/TextLabel.h"
#include "game/frame/GameManager.h"
#include "game/frame/Joystick.h"
#include "game/player/DirtCleaner.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerGui.h"
#include "tests/game/player/PlayerWorld.h"

using PlayerSystem::PlayerGui;

namespace {

// Reads the number from two sides: the counter's value in the gui and the text and colour of its
// label.
struct Counter : player_test::PlayerWorld {
  PlayerGui* gui = nullptr;
  eng::TextLabel* label = nullptr;
  void SetUp() override {
    PlayerWorld::Load();
    gui = player->GetComponent<PlayerGui>();
    label = gui->counterText.get();
  }
  // A swept stain lands in the container at once, so the load jumps to units.
  void Carry(int units) {
    // A piece of level n is worth n + 1 units, hence units - 1. It is taken off the spawner's list
    // again so that only the container holds it.
    game::Piece& dirt = Place("MudStain", {9, 0, 9}, units - 1);
    Spawner().Pieces().pop_back();
    player->OnCollectFromMachine(&dirt);
  }
  // Three lists in step: index i in each holds what was seen after frame i + 1.
  struct Seen {
    std::vector<int> counter;
    std::vector<std::string> text;
    std::vector<bool> red;
  };
  Seen CountUp(int frames) {
    Seen seen;
    for (int i = 0; i < frames; ++i) {
      Frame();
      seen.counter.push_back(gui->Counter());
      seen.text.push_back(label->text);
      seen.red.push_back(label->color == PlayerGui::kFull);
    }
    return seen;
  }
};

}  // namespace

// Each step is a tenth of what is left, rounded down, but at least 1. From 0 to 25: 25 / 10 gives
// 2, then 23 and 21 also give 2, which makes 6; from there 19 or fewer are left and the steps are
// 1.
TEST_F(Counter, CountsUpToTwentyFiveInStepsOfTwoThenOne) {
  EXPECT_EQ(label->text, "") << "an empty container shows no number";
  Carry(25);
  Seen seen = CountUp(22);
  const std::vector<int> want{2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  EXPECT_EQ(seen.counter, want);
  EXPECT_EQ(seen.text[0], "") << "the first frame shows 0, cleared";
  EXPECT_EQ(seen.text[1], "2") << "the label lags the counter by one frame";
  EXPECT_EQ(seen.text[21], "24");
  // The capacity at level 0 is 20: red from the frame the counter reaches it.
  EXPECT_FALSE(seen.red[15]) << "at 19";
  EXPECT_TRUE(seen.red[16]) << "at 20";
  Frame();
  EXPECT_EQ(label->text, "25");
}

// The same rule with a larger load: 100 / 10 = 10, then 90 / 10 = 9 makes 19, 81 / 10 = 8 makes 27
// and 73 / 10 = 7 makes 34. The counter then stays at 100.
TEST_F(Counter, CountsToAHundredInThirtySixFrames) {
  Carry(100);
  Seen seen = CountUp(40);
  const std::vector<int> start(seen.counter.begin(), seen.counter.begin() + 4);
  EXPECT_EQ(start, (std::vector<int>{10, 19, 27, 34}));
  EXPECT_EQ(seen.counter[34], 99);
  EXPECT_EQ(seen.counter[35], 100);
  EXPECT_EQ(seen.counter[39], 100);
}

TEST_F(Counter, TheBoatHidesTheCounterAndStopsCollecting) {
  Quillfern::Managers::EventManager::OnEnterBoat(nullptr);
  EXPECT_FALSE(label->gameObject().activeSelf());
  EXPECT_TRUE(player->OnBoat());
  GiveTool();
  // Level 0 and in range: with a tool on land it would go in the first frame, so the boat alone
  // keeps it in the list.
  game::Piece& piece = Place("Can", {0, 0.05f, 1.5f}, 0);
  Run(0.5f);
  EXPECT_TRUE(std::find(Spawner().Pieces().begin(), Spawner().Pieces().end(), &piece) != Spawner().Pieces().end());
}

// Each flag is seen both ways: up while its cause holds, down once it has gone.
TEST_F(Counter, TheCharacterWalksWhileTheJoystickIsOutAndCleansWhileTheSweeperSweeps) {
  // A joystick on a canvas of its own, as the levels have it.
  eng::LoadSceneText(scene(), R"({"objects": [{"name": "Pad", "components": [{"type": "Canvas"}], "children": [
      {"name": "Joystick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "Joystick", "joystickSize": 250, "joystickBound": {"ref": "Pad/Joystick/Base"},
         "joystickPointer": {"ref": "Pad/Joystick/Base/Knob"}}],
       "children": [{"name": "Base", "components": [{"type": "RectTransform", "sizeDelta": [250, 250]}, {"type": "Image"}],
                     "children": [{"name": "Knob", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]}]})",
                     "joystick", *assets);
  auto* manager = scene().Find("GameManager")->GetComponent<Quillfern::Managers::GameManager>();
  // The pad is loaded after the world, so the manager is given its joystick by hand.
  manager->joystick = scene().Find("Pad/Joystick")->GetComponent<Quillfern::Utilities::Joystick>();
  auto& anim = *player->GetComponent<PlayerSystem::PlayerAnimation>()->anim;
  // Takes its flags as down, held, up, while the pointer is filled as down, up, held; keep the two
  // orders apart when changing either.
  auto drag = [&](bool down, bool held, bool up, eng::Vec2 at) {
    eng::InputFrame input;
    input.pointer = {down, up, held, at};
    engine.Frame(player_test::kFrame, input);
  };
  Frame();
  EXPECT_FALSE(anim.GetBool("Walk")) << "the joystick at rest";
  // The press sets the starting point; the thumb then moves 100 to the side and 100 along the
  // other axis, which pushes the joystick out.
  drag(true, true, false, {540, 1200});
  drag(false, true, false, {640, 1100});
  drag(false, true, false, {640, 1100});  // the animation may read the joystick before it moves
  EXPECT_GT(manager->GetCharacterSpeed(), 0);
  EXPECT_TRUE(anim.GetBool("Walk")) << "the joystick pushed out";
  drag(false, false, true, {640, 1100});
  Frame();
  EXPECT_FALSE(anim.GetBool("Walk")) << "the thumb lifted";

  EXPECT_FALSE(anim.GetBool("Cleaning"));
  GiveTool(game::ToolKind::Sweeper);
  // Long enough for the sweeper to reach the hands, so the flag stays down for lack of dirt and
  // not for lack of a tool.
  Run(1);
  EXPECT_FALSE(anim.GetBool("Cleaning")) << "a sweeper with nothing under it";
  auto* sweeper = player->GetComponent<game::DirtCleaner>();
  // A point in the middle of the brush, read after the tool has settled, so the stain lies right
  // under the blade.
  Place("MudStain", sweeper->BrushPoints()[5]->position(), 0);
  Frame();
  Frame();
  EXPECT_TRUE(anim.GetBool("Cleaning")) << "a stain swept";
  EXPECT_EQ(anim.currentStateName(), "Cleaning");
  Run(0.75f);
  EXPECT_FALSE(anim.GetBool("Cleaning")) << "half a second after the last sweep";
}

// Sets off the pick-ups, tool and container feedback, a full load and the boat one after another,
// with time for each to play. A parameter missing from a controller shows as a log line naming the
// Animator, so no such line may appear.
TEST_F(Counter, EveryAnimationParameterTheCharacterSetsIsInItsControllers) {
  using Quillfern::Managers::EventManager;
  GiveTool(game::ToolKind::Vacume);
  Run(0.75f);
  GiveTool(game::ToolKind::Sweeper);
  Run(0.75f);
  player->FeedbackTool();
  player->FeedbackCountainer();
  Carry(30);  // past the capacity: "Full"
  Run(0.5f);
  EventManager::OnPickTool(game::ToolKind::Sweeper, nullptr, false);
  EventManager::OnEnterBoat(nullptr);
  Run(0.5f);
  for (auto& line : engine.log().Lines()) EXPECT_EQ(line.text.find("Animator"), std::string::npos) << line.text;
}
