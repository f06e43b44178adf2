// Routine timing: where each kind of wait resumes.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

using namespace eng;

namespace {
struct Host : Component {
  // Updates and routine steps write to the same list, so its order shows how they interleave
  // within a frame.
  std::vector<std::string> out;
  void Update() override { out.push_back("update" + std::to_string(time().frameCount)); }
  void LateUpdate() override { out.push_back("late"); }

  Routine Steps() {
    out.push_back("first");
    co_await NextFrame();
    out.push_back("frame" + std::to_string(time().frameCount));
    co_await EndOfFrame();
    out.push_back("end" + std::to_string(time().frameCount));
  }
  // Writes through the caller's pointer on resuming, so the target must outlive the routine.
  Routine Waits(float seconds, int64_t* resumedFrame) {
    co_await WaitSeconds(seconds);
    *resumedFrame = time().frameCount;
  }
  // Counts once inside the start call and once more on each resume: after n frames the count is n
  // + 1.
  Routine Forever(int* ticks) {
    while (true) {
      ++*ticks;
      co_await NextFrame();
    }
  }
  // The handle is stored before the parent's first wait, so the caller can read it as soon as
  // StartRoutine returns.
  Routine Parent(RoutineHandle* child, int* ticks) {
    *child = StartRoutine(Forever(ticks));
    co_await WaitSeconds(0.05f);
    out.push_back("parent done");
  }
  Routine StopsItself() {
    out.push_back("before");
    gameObject().SetActive(false);  // ends this very routine
    co_await NextFrame();
    out.push_back("never");
  }
};

// Runs one frame before a test begins, so the host has started and the next frame counts as 2. The
// log is cleared to drop that first frame's entries.
struct Fixture {
  Engine engine;
  Host* host;
  Fixture() {
    host = engine.activeScene().CreateObject("Host")->AddComponent<Host>();
    engine.Frame(1.0f / 60);  // starts the host
    host->out.clear();
  }
};
}  // namespace

TEST(Routine, FirstStepRunsInsideStartThenFrameThenEndOfFrame) {
  Fixture f;
  f.host->StartRoutine(f.host->Steps());
  EXPECT_EQ(f.host->out, (std::vector<std::string>{"first"}));
  f.engine.Frame(1.0f / 60);
  // A NextFrame wait resumes between Update and LateUpdate, an EndOfFrame wait after LateUpdate in
  // the same frame.
  EXPECT_EQ(f.host->out, (std::vector<std::string>{"first", "update2", "frame2", "late", "end2"}));
}

TEST(Routine, SecondWaitsResumeInTheFirstFrameThatReachesTheirEnd) {
  struct Case {
    float seconds, dt;
    int64_t frame;  // frames after the start frame
  } cases[] = {{2.0f, 1.0f / 60, 120}, {0.1f, 1.0f / 60, 6}, {0.5f, 0.2f, 3}, {0.0f, 1.0f / 60, 1}};
  for (const Case& c : cases) {
    Fixture f;
    int64_t resumed = -1;
    int64_t startFrame = f.engine.time().frameCount;
    f.host->StartRoutine(f.host->Waits(c.seconds, &resumed));
    // The cap ends the loop if the wait never resumes; resumed then stays -1 and the comparison
    // fails.
    for (int i = 0; i < 400 && resumed < 0; ++i) f.engine.Frame(c.dt);
    EXPECT_EQ(resumed - startFrame, c.frame) << c.seconds << " s at dt " << c.dt;
  }
}

TEST(Routine, StoppingEndsItAndDisablingEndsAll) {
  Fixture f;
  int a = 0, b = 0;
  RoutineHandle ha = f.host->StartRoutine(f.host->Forever(&a));
  f.host->StartRoutine(f.host->Forever(&b));
  f.engine.Frame(0.016f);
  EXPECT_EQ(a, 2);
  f.host->StopRoutine(ha);
  // Stopping also clears the caller's handle, so it tests false at once.
  EXPECT_FALSE(ha);
  f.engine.Frame(0.016f);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  f.host->SetEnabled(false);
  f.engine.Frame(0.016f);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(f.engine.routines().Count(), 0u);
}

TEST(Routine, NestedRoutinesAndSelfStop) {
  Fixture f;
  RoutineHandle child;
  int ticks = 0;
  f.host->StartRoutine(f.host->Parent(&child, &ticks));
  EXPECT_TRUE(child);
  // Five frames of 0.02 s pass the parent's 0.05 s wait, which is reached in the third.
  for (int i = 0; i < 5; ++i) f.engine.Frame(0.02f);
  EXPECT_NE(std::find(f.host->out.begin(), f.host->out.end(), "parent done"), f.host->out.end());
  EXPECT_TRUE(f.engine.routines().IsRunning(child.id)) << "a started routine outlives its starter";
  f.host->out.clear();
  f.host->StartRoutine(f.host->StopsItself());
  f.engine.Frame(0.02f);
  // Deactivating the object also stops Update and LateUpdate, so "before" stays the only entry.
  EXPECT_EQ(f.host->out, (std::vector<std::string>{"before"}));
}

TEST(Routine, InactiveComponentCannotStartOne) {
  Fixture f;
  int ticks = 0;
  f.host->gameObject().SetActive(false);
  RoutineHandle h = f.host->StartRoutine(f.host->Forever(&ticks));
  EXPECT_FALSE(h);
  // Zero ticks shows that a refused routine does not run even its first step.
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(f.engine.log().Contains("Couldn't start a routine", LogLevel::Error));
}

// A scene unload stops its components' routines; one whose component is in neither live
// scene is an orphan, counted and logged when the next scene comes in.
TEST(Routine, UnloadedScenesLeaveNoOrphansAndAStrayOneIsReported) {
  Fixture f;
  int ticks = 0, strayTicks = 0;
  f.host->StartRoutine(f.host->Forever(&ticks));
  EXPECT_EQ(f.engine.OrphanRoutineCount(), 0u) << "a live component's routine is no orphan";
  f.engine.NewScene("Next", -1);
  EXPECT_EQ(f.engine.routines().Count(), 0u);
  EXPECT_FALSE(f.engine.log().Contains("Leaked routines", LogLevel::Error));

  Host stray;  // in no scene
  // Goes straight to the scheduler, with the frame count and time passed by hand, because this
  // host has no scene to start it from.
  f.engine.routines().Start(&stray, stray.Forever(&strayTicks), f.engine.time().frameCount, f.engine.gameTime());
  EXPECT_EQ(f.engine.OrphanRoutineCount(), 1u);
  f.engine.NewScene("Again", -1);
  EXPECT_TRUE(f.engine.log().Contains("Leaked routines: 1 still run", LogLevel::Error));
  // Stopped by hand before stray goes out of scope, so the scheduler keeps no routine whose owner
  // is gone.
  f.engine.routines().StopAll(&stray);
  EXPECT_EQ(f.engine.OrphanRoutineCount(), 0u);
}
