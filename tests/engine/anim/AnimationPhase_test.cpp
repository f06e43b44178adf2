// The animation phase: animators step after every Update and the routines that resume,
// before LateUpdate, so what a frame's game code asks of a pose shows that same frame,
// wherever the asking component sits in the update order.
#include <gtest/gtest.h>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/render/RenderModule.h"

using namespace eng;

namespace {

const char* kPop = R"({
  "parameters": [{"name": "Pop", "type": "Trigger"}],
  "states": [
    {"name": "Rest", "loop": true, "length": 1, "tracks": [{"property": "position", "keys": [[0, [0, 0, 0]]]}]},
    {"name": "Up", "loop": true, "length": 1, "tracks": [{"property": "position", "keys": [[0, [0, 1, 0]]]}]}],
  "transitions": [{"from": "Any", "to": "Up", "conditions": [{"parameter": "Pop", "mode": "If"}]}]})";

// Pulls the trigger on a given frame, from Update or from a routine, and notes the
// height it sees in Update and in LateUpdate.
struct Probe : Component {
  Animator* animator = nullptr;
  int popFrame = -1;
  bool fromRoutine = false;
  int frame = 0;
  std::vector<float> inUpdate, inLateUpdate;

  void Update() override {
    ++frame;
    inUpdate.push_back(transform().localPosition().y);
    if (frame != popFrame) return;
    if (fromRoutine)
      StartRoutine(PopNextFrame());
    else
      animator->SetTrigger("Pop");
  }
  void LateUpdate() override { inLateUpdate.push_back(transform().localPosition().y); }
  Routine PopNextFrame() {
    co_await NextFrame();
    animator->SetTrigger("Pop");
  }
};

struct PhaseTest : ::testing::Test {
  Engine engine;
  GameObject* box = nullptr;
  Animator* animator = nullptr;
  Probe* probe = nullptr;

  void SetUp() override {
    InstallRender(engine);
    InstallAnim(engine);
    box = engine.activeScene().CreateObject("Box");
    // The animator first, so in the update order it would step before the probe asks.
    animator = box->AddComponent<Animator>();
    animator->SetController(std::make_shared<AnimatorController>(AnimatorController::FromJson(Json::parse(kPop))));
    probe = box->AddComponent<Probe>();
    probe->animator = animator;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60);
  }
};

}  // namespace

TEST_F(PhaseTest, ATriggerPulledInUpdateShowsInThatFramesLateUpdate) {
  probe->popFrame = 3;
  Run(5);
  EXPECT_EQ(probe->inUpdate, (std::vector<float>{0, 0, 0, 1, 1}));
  EXPECT_EQ(probe->inLateUpdate, (std::vector<float>{0, 0, 1, 1, 1}));
}

TEST_F(PhaseTest, ATriggerPulledByAResumingRoutineShowsTheSameFrame) {
  probe->popFrame = 2;
  probe->fromRoutine = true;  // resumes in frame 3, after the updates
  Run(5);
  EXPECT_EQ(probe->inLateUpdate, (std::vector<float>{0, 0, 1, 1, 1}));
}

TEST_F(PhaseTest, ADisabledAnimatorLeavesThePhaseAndComesBackWhereItWas) {
  Run(2);
  AnimationSystem& phase = *engine.Get<AnimationSystem>();
  EXPECT_EQ(phase.animatorCount(), 1u);
  animator->SetEnabled(false);
  EXPECT_EQ(phase.animatorCount(), 0u);
  animator->SetTrigger("Pop");
  box->transform().SetLocalPosition({0, 5, 0});
  Run(2);
  EXPECT_EQ(box->transform().localPosition().y, 5) << "a disabled animator writes nothing";
  animator->SetEnabled(true);
  Run(1);
  EXPECT_EQ(box->transform().localPosition().y, 1) << "the trigger waited for it";
  EXPECT_TRUE(animator->IsInState("Up"));
}

// Animators in different states of one controller, and of two controllers, each write
// their own state's pose.
TEST_F(PhaseTest, AnimatorsInOtherStatesAndControllersWriteTheirOwnPoses) {
  auto other = std::make_shared<AnimatorController>(AnimatorController::FromJson(Json::parse(R"({
    "states": [{"name": "Side", "tracks": [{"property": "position", "keys": [[0, [2, 0, 0]]]}]}]})")));
  std::vector<Animator*> all{animator};
  for (int i = 0; i < 5; ++i) {
    GameObject* o = engine.activeScene().CreateObject("Box");
    Animator* a = o->AddComponent<Animator>();
    a->SetController(i == 4 ? other : animator->controller);
    all.push_back(a);
  }
  Run(1);
  all[2]->SetTrigger("Pop");
  all[3]->SetTrigger("Pop");
  Run(1);
  const float expectedX[] = {0, 0, 0, 0, 0, 2}, expectedY[] = {0, 0, 1, 1, 0, 0};
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i]->transform().localPosition().x, expectedX[i]) << i;
    EXPECT_EQ(all[i]->transform().localPosition().y, expectedY[i]) << i;
  }
}
