// The floating joystick: where it shows, how far the knob travels, the value it gives.
#include "game/frame/Joystick.h"

#include <gtest/gtest.h>

#include "game/ui/UiManager.h"
#include "tests/game/frame/JoystickRig.h"

using eng::Vec2;

namespace {
// Runs one frame before each fixture test, so the joystick has started when the first press comes.
// The tests then press, drag and release through the rig, and read the base, the knob and the
// value after the frame each step runs. The two tests outside the fixture make their own rig,
// because they add a UiManager or labels before that first frame.
struct Stick : ::testing::Test, JoystickRig {
  void SetUp() override { Frame(); }  // starts the joystick
};

void ExpectNear(Vec2 got, Vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}
}  // namespace

TEST_F(Stick, IdleUntilPressedThenUnderTheFinger) {
  EXPECT_FALSE(BaseShown());
  EXPECT_EQ(joystick->JoystickValue(), Vec2(0));
  EXPECT_EQ(joystick->joystickBound->GetComponent<eng::RectTransform>()->size(), Vec2(250, 250));
  Down({300, 700});
  EXPECT_TRUE(BaseShown());
  EXPECT_TRUE(joystick->IsMoving());
  ExpectNear(joystick->joystickBound->GetComponent<eng::RectTransform>()->pivotOnCanvas(), {300, 700}, "base");
  ExpectNear(joystick->JoystickValue(), {0, 0}, "no drag yet");
}

TEST_F(Stick, DragsGiveClampedValues) {
  // The base is 250 wide, so the rim is 125 from its centre and the value is the knob's offset
  // over 125. The drag (-300, -400) is 500 long, is cut to 125 as (-75, -100), and gives (-0.6,
  // -0.8).
  struct Case {
    Vec2 drag;
    Vec2 knob;
    Vec2 value;
  } cases[] = {
      {{300, 0}, {125, 0}, {1, 0}},          // past the rim: clamped, direction kept
      {{0, 62.5f}, {0, 62.5f}, {0, 0.5f}},   // half way up
      {{75, 100}, {75, 100}, {0.6f, 0.8f}},  // on the rim
      {{-300, -400}, {-75, -100}, {-0.6f, -0.8f}},
      {{0, 0}, {0, 0}, {0, 0}},
  };
  for (auto& c : cases) {
    const std::string what = std::to_string(c.drag.x) + "," + std::to_string(c.drag.y);
    Down({540, 900});
    MoveTo(Vec2(540, 900) + c.drag);
    ExpectNear(Knob(), c.knob, what);
    ExpectNear(joystick->JoystickValue(), c.value, what);
    EXPECT_LE(glm::length(joystick->JoystickValue()), 1.0001f) << what;
    // Each case ends with a release, so the next one starts from a fresh press at the same point.
    Up();
  }
}

TEST_F(Stick, ReleaseHidesAndZeroes) {
  Down({540, 900});
  MoveTo({640, 900});
  Up();
  EXPECT_FALSE(BaseShown());
  EXPECT_FALSE(joystick->IsMoving());
  EXPECT_EQ(joystick->JoystickValue(), Vec2(0));
  MoveTo({700, 900});
  EXPECT_EQ(joystick->JoystickValue(), Vec2(0)) << "not held: the value stays";
}

TEST_F(Stick, APressAndReleaseInOneFrameLeavesItIdle) {
  // With both flags in one frame and nothing held, no later release would come to hide a base
  // shown by the press.
  pointer = {true, true, false, Pixel({540, 900})};
  Frame();
  EXPECT_FALSE(BaseShown());
  EXPECT_FALSE(joystick->IsMoving());
}

TEST(StickOverUi, StaysIdleWhileAPressOnTheInterfaceLasts) {
  JoystickRig rig;
  auto* hud = rig.engine.activeScene().CreateObject("UiManager")->AddComponent<game::UiManager>();
  rig.Frame();
  rig.Down({540, 900});
  // The flag goes up after the press frame has run, so the joystick has to give way during a held
  // press, not just at its start.
  hud->overUi = true;  // the press began on a button
  for (float x : {600.0f, 700.0f, 900.0f}) {
    rig.MoveTo({x, 900});  // dragged off the button
    EXPECT_FALSE(rig.BaseShown());
    EXPECT_EQ(rig.joystick->JoystickValue(), Vec2(0));
  }
  hud->overUi = false;
  rig.Up();
  rig.Down({540, 900});
  EXPECT_TRUE(rig.BaseShown());
}

TEST(StickDebug, LabelsShowOnlyInDebugModeWithThreeDecimals) {
  for (bool debug : {false, true}) {
    JoystickRig rig;
    auto label = [&](const char* name) {
      auto* o = rig.engine.activeScene().CreateObject(name, &rig.canvas->transform());
      o->AddComponent<eng::RectTransform>();
      return o->AddComponent<eng::Text>();
    };
    rig.joystick->xValueText = label("X");
    rig.joystick->yValueText = label("Y");
    rig.joystick->debugMode = debug;
    rig.Frame();
    EXPECT_EQ(rig.joystick->xValueText->gameObject().activeSelf(), debug);
    rig.Down({540, 900});
    // Over the 125 radius, 62.5 right is 0.5 and 31.25 down is -0.25.
    rig.MoveTo({540 + 62.5f, 900 - 31.25f});
    if (debug) {
      EXPECT_EQ(rig.joystick->xValueText->text, "X: 0.500");
      EXPECT_EQ(rig.joystick->yValueText->text, "Y: -0.250");
    }
  }
}
