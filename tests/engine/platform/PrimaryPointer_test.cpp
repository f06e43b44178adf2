/*
 * Feeds a PrimaryPointer presses, moves, releases and cancels, and reads the result through
 * TakeFrame, which stands for one frame. Events gather between two calls: down and up report what
 * happened since the last one and are then cleared, while held and position carry over. Each test
 * builds its own pointer, so no state passes between them.
 */
#include "engine/platform/PrimaryPointer.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(PrimaryPointer, PressDragReleaseGivesOneFrameFlags) {
  PrimaryPointer p;
  p.Press(7, Vec2(10, 20));
  PointerState f1 = p.TakeFrame();
  EXPECT_TRUE(f1.down && f1.held && !f1.up);
  EXPECT_EQ(f1.position, Vec2(10, 20));

  p.Move(7, Vec2(30, 40));
  PointerState f2 = p.TakeFrame();
  EXPECT_TRUE(!f2.down && f2.held && !f2.up);
  EXPECT_EQ(f2.position, Vec2(30, 40));

  p.Release(7, Vec2(35, 45));
  PointerState f3 = p.TakeFrame();
  EXPECT_TRUE(!f3.down && !f3.held && f3.up);
  EXPECT_EQ(f3.position, Vec2(35, 45));

  PointerState f4 = p.TakeFrame();
  EXPECT_FALSE(f4.down || f4.held || f4.up);
  EXPECT_EQ(f4.position, Vec2(35, 45));  // stays where it lifted
}

TEST(PrimaryPointer, TapWithinOneFrameIsDownAndUpButNotHeld) {
  PrimaryPointer p;
  p.Press(PrimaryPointer::kMouse, Vec2(5, 5));
  p.Release(PrimaryPointer::kMouse, Vec2(5, 5));
  PointerState f = p.TakeFrame();
  EXPECT_TRUE(f.down && f.up && !f.held);
}

TEST(PrimaryPointer, OnlyTheFirstFingerSteers) {
  PrimaryPointer p;
  p.Press(1, Vec2(100, 100));
  p.Press(2, Vec2(500, 500));  // a second finger: ignored
  p.Move(2, Vec2(600, 600));
  // Takes finger 1's press out of the way, so the next state shows what finger 2's release does.
  p.TakeFrame();
  p.Release(2, Vec2(600, 600));
  PointerState f = p.TakeFrame();
  EXPECT_TRUE(f.held && !f.up);
  EXPECT_EQ(f.position, Vec2(100, 100));

  // Once the first lifts, a new finger takes over.
  p.Release(1, Vec2(100, 100));
  p.TakeFrame();
  p.Press(3, Vec2(200, 200));
  EXPECT_TRUE(p.TakeFrame().down);
}

TEST(PrimaryPointer, CancelReleasesWhereThePointerIs) {
  PrimaryPointer p;
  p.Press(4, Vec2(1, 2));
  p.Move(4, Vec2(3, 4));
  p.Cancel();
  PointerState f = p.TakeFrame();
  EXPECT_TRUE(f.up && !f.held);
  // Cancel is given no position, so the release lands on the last move.
  EXPECT_EQ(f.position, Vec2(3, 4));
  p.Cancel();  // nothing held: no second release
  EXPECT_FALSE(p.TakeFrame().up);
}

}  // namespace
}  // namespace eng
