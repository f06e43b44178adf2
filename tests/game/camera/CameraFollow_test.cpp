// The camera rig from its prefab: the opening fly-in, following, the gate show, zooming
// and shakes.
#include <cmath>

#include "engine/render/Camera.h"
#include "game/core/SaveSystem.h"
#include "tests/game/camera/CameraWorld.h"

namespace camera_test {
namespace {

using game::CameraShakeMode;

// Level turns the player 90 degrees, so "behind" is towards -x: with the player at x = 3 the rig
// must start 15 units back at x = -12 and 15 up. Level has already run one frame, hence the
// tolerance and the tiny but nonzero rate allowed.
TEST_F(CameraWorld, StartsHighBehindThePlayerAndFliesInAsItsFollowRateRamps) {
  Level({3, 0, 4}, 90);  // facing +x
  ExpectNear(RigAt(), {3 - 15, 15, 4}, 1e-3f, "barely moved in the first frame");
  EXPECT_LT(rig->SpeedLerper(), 0.01f);

  float lastRate = rig->SpeedLerper();
  float lastDistance = eng::Distance(RigAt(), Player().position());
  // Each second is compared with the one before, the first with the state Level left, so a rate
  // that stalls or a rig that drifts away fails at the second where it happens.
  for (int second = 1; second <= 3; ++second) {
    Run(1);
    EXPECT_GT(rig->SpeedLerper(), lastRate) << "second " << second;
    EXPECT_LT(eng::Distance(RigAt(), Player().position()), lastDistance) << "second " << second;
    lastRate = rig->SpeedLerper();
    lastDistance = eng::Distance(RigAt(), Player().position());
  }
  Run(2);
  EXPECT_GT(rig->SpeedLerper(), 14.0f);
  EXPECT_LT(eng::Distance(RigAt(), Player().position()), 1e-3f);

  Player().SetPosition({6, 0, 9});
  Run(1);
  ExpectNear(RigAt(), {6, 0, 9}, 0.01f, "follows a moving character");
}

TEST_F(CameraWorld, GateShowFliesAboveTheGateExplodesItOnceAndFollowsAgainAfterTheDelay) {
  Level({0, 0, 0}, 0, {{"TargetGate", {10, 0, 20}}});
  Settle();
  GateSystem& gate = Gate();
  const Vec3 point = rig->GateShowPoint(gate.transform().position());
  ExpectNear(point, {10, 2, 18}, 1e-5f, "above the gate and set back towards -z");

  EventManager::OnReachLevelTarget(&gate);
  ASSERT_TRUE(rig->ShowingTargetGate());
  // These trail the rig by one and two frames. When the explosion is heard in a frame, `previous`
  // is where the rig stood before that frame and `before` is one frame earlier, so the pair pins
  // the explosion to the first frame that starts within 3 units.
  Vec3 before = RigAt(), previous = RigAt();
  int64_t resumed = -1;
  // The limit of 960 frames, 15 seconds, makes a show that doesn't end fail at the check on
  // `resumed`, which is then still -1, instead of hanging.
  for (int i = 0; i < 15 * 64 && resumed < 0; ++i) {
    before = previous;
    previous = RigAt();
    Frame();
    if (explosions.frames.size() == 1 && explosions.frames[0] == engine.time().frameCount) {
      EXPECT_LT(eng::Distance(previous, point), 3.0f) << "raised within 3 units";
      EXPECT_GE(eng::Distance(before, point), 3.0f) << "and not before";
    }
    if (!rig->ShowingTargetGate()) resumed = engine.time().frameCount;
  }
  // Asserted, not expected, because the lines below index the first explosion.
  ASSERT_EQ(explosions.gates.size(), 1u);
  EXPECT_EQ(explosions.gates[0], &gate);
  EXPECT_TRUE(gate.Exploded());
  ASSERT_GT(resumed, 0);
  // Frames are exact 1/64 s steps, so the bounds below mean 128 to 130 frames between the
  // explosion and the end of the show.
  const float lingered = (resumed - explosions.frames[0]) * kFrame;
  EXPECT_GE(lingered, 2.0f);
  EXPECT_LE(lingered, 2.0f + 2 * kFrame);

  Run(3);
  EXPECT_LT(eng::Distance(RigAt(), Player().position()), 1.0f) << "back on the character";
}

TEST_F(CameraWorld, DuringTheShowTheRigNeitherFollowsNorZooms) {
  Level({0, 0, 0}, 0, {{"TargetGate", {10, 0, 20}}});
  Settle();
  // Half a second of zooming in moves the camera off its zoomed-out offset, so the zoom out that
  // the explosion asks for has somewhere to go and shows up in the last check.
  EventManager::OnStationPosition({0, 0, 0}, true, nullptr);  // zoom in
  Run(0.5f);
  EventManager::OnReachLevelTarget(&Gate());
  const Vec3 camera = CameraLocal();
  // The player goes to the far side from the gate, about 34 units from the show point, so a rig
  // that followed it could not come within 3 units of that point.
  Player().SetPosition({-10, 0, -10});
  float nearest = 1e9f;
  while (rig->ShowingTargetGate()) {
    Frame();
    EXPECT_EQ(CameraLocal(), camera);
    nearest = std::min(nearest, eng::Distance(RigAt(), {10, 2, 18}));
  }
  EXPECT_LT(nearest, 3.0f) << "went to the gate, not after the character";
  // The frame that ends the show still leaves the camera untouched, as the loop checks, so zooming
  // needs one more frame to show.
  Frame();
  EXPECT_NE(CameraLocal(), camera) << "the explosion zoomed out, once the show is over";
}

TEST_F(CameraWorld, AnnouncementWithoutAGateShowsATargetGateThenAStarGateButOpensNothing) {
  struct Case {
    // Indexes `gates`, whose order also gives the names Gate0, Gate1 that Gate() looks up. The
    // gate to show is listed second in both cases, so picking the first gate in the level would
    // fail.
    const char* name;
    std::vector<GateAt> gates;
    int shown;  // index of the gate shown, -1 for no show
  } cases[] = {
      {"target gate first", {{"StarGate", {-8, 0, 12}}, {"TargetGate", {8, 0, 16}}}, 1},
      {"star gate when no target gate", {{"WayGate", {0, 0, 8}}, {"StarGate", {-8, 0, 12}}}, 1},
      {"nothing to show", {{"WayGate", {0, 0, 8}}}, -1},
  };
  for (const Case& c : cases) {
    // Every case names its objects alike, so each loads into a new scene, where Find can't return
    // the last case's rig or gates. The explosion record belongs to the fixture and outlives the
    // scene, so it is cleared by hand.
    engine.NewScene("Island", 1);
    explosions.gates.clear();
    Level({0, 0, 0}, 0, c.gates);
    EventManager::OnReachLevelTarget(nullptr);
    EXPECT_EQ(rig->ShowingTargetGate(), c.shown >= 0) << c.name;
    if (c.shown < 0) continue;
    EXPECT_EQ(rig->gateTrans.get(), &Gate(c.shown).transform()) << c.name;
    Run(15);
    EXPECT_FALSE(rig->ShowingTargetGate()) << c.name;
    ASSERT_EQ(explosions.gates.size(), 1u) << c.name;
    // The explosion is still raised at the end of the flight, but it carries the null from the
    // announcement, and so even the gate on show stays closed.
    EXPECT_EQ(explosions.gates[0], nullptr) << c.name;
    for (size_t i = 0; i < c.gates.size(); ++i) EXPECT_FALSE(Gate(static_cast<int>(i)).Exploded()) << c.name;
  }
}

TEST_F(CameraWorld, AStarGateIsOnlyShownBeforeAnyOtherShow) {
  Level({0, 0, 0}, 0, {{"StarGate", {-8, 0, 12}}, {"WayGate", {8, 0, 12}}});
  EventManager::OnReachLevelTarget(&Gate(1));
  Run(15);
  // The same null announcement does show a star gate in a fresh level. Here the way gate's show
  // has already set `gateTrans`, which keeps pointing at that gate after the show ends.
  EventManager::OnReachLevelTarget(nullptr);
  EXPECT_FALSE(rig->ShowingTargetGate());
  EXPECT_EQ(rig->gateTrans.get(), &Gate(1).transform());
}

// A star gate counts on past its price; the camera must not keep flying back to it.
TEST_F(CameraWorld, EachGateIsShownOnceHoweverOftenItIsAnnounced) {
  Level({0, 0, 0}, 0, {{"TargetGate", {10, 0, 20}}, {"StarGate", {-10, 0, 20}}});
  for (int show = 0; show < 3; ++show) {
    EventManager::OnReachLevelTarget(&Gate());
    EXPECT_EQ(rig->ShowingTargetGate(), show == 0) << "announcement " << show;
    Run(15);
    // The player stands somewhere new each round, at z = -5, -6, then -7, so the rig has to go on
    // following to pass the distance check.
    Player().SetPosition({0, 0, -5 - static_cast<float>(show)});
    Run(3);
    EXPECT_LT(eng::Distance(RigAt(), Player().position()), 1.0f) << "on the character after announcement " << show;
  }
  EXPECT_EQ(explosions.gates.size(), 1u);
  EXPECT_TRUE(Gate().Exploded());

  // What has been shown is remembered per gate: the first gate's repeats must not block the
  // second.
  EventManager::OnReachLevelTarget(&Gate(1));
  EXPECT_TRUE(rig->ShowingTargetGate()) << "another gate has its own show";
  EXPECT_EQ(rig->gateTrans.get(), &Gate(1).transform());
}

TEST_F(CameraWorld, ZoomsInAtStationsAndOnTheBoatAndOutOtherwise) {
  struct Case {
    const char* name;
    void (*raise)();
    bool zoomIn;
  } cases[] = {
      {"entering a station",
       [] {
         EventManager::OnStationPosition({0, 0, 0}, true, nullptr);
       },
       true},
      {"leaving a station",
       [] {
         EventManager::OnStationPosition({0, 0, 0}, false, nullptr);
       },
       false},
      {"boarding", [] { EventManager::OnEnterBoat(nullptr); }, true},
      {"a gate exploding", [] { EventManager::OnExplodeGate(nullptr); }, false},
      {"winning", [] { EventManager::OnSuccess(); }, false},
  };
  Level();
  const Vec3 in = rig->camZoomInPos, out = rig->camZoomOutPos;
  // The cases share one level, so each sets the zoom flag and camera offset itself and doesn't
  // depend on what the last one left.
  for (const Case& c : cases) {
    // Start from the other end, then two seconds of easing at the case's rate.
    const Vec3 from = c.zoomIn ? out : in, to = c.zoomIn ? in : out;
    const float rate = c.zoomIn ? rig->zoomInSpeed : rig->zoomOutSpeed;
    // Set to the opposite of what is expected, so the event itself has to flip it.
    rig->zoom = !c.zoomIn;
    rig->camTrans->SetLocalPosition(from);
    c.raise();
    EXPECT_EQ(rig->Zoom(), c.zoomIn) << c.name;
    Run(2);
    // Each frame closes rate/64 of the remaining gap, so 128 frames leave (1 - rate/64)^128 of it.
    // A rate of 2, for example, would leave 0.96875^128, about 1.7%.
    const float left = std::pow(1 - kFrame * rate, 2 * 64);
    ExpectNear(CameraLocal(), to + (from - to) * left, 1e-3f, c.name);
  }
}

// The boat then sails out of a still picture.
TEST_F(CameraWorld, WinningBringsTheRigToRestAndStopsTheRamp) {
  Level();
  // One second is well inside the ramp, which is still rising after three, so a timer that kept
  // running after the win would be noticed.
  Run(1);
  EventManager::OnSuccess();
  const float rampAtWin = rig->introTimer;
  Run(3);
  EXPECT_LT(rig->SpeedLerper(), 2e-3f);
  const Vec3 resting = RigAt();
  // 640 frames at 2/64 of a unit each carry the character 20 units in 10 seconds.
  for (int i = 0; i < 10 * 64; ++i) {
    Player().Translate({0, 0, 2.0f / 64});
    Frame();
  }
  EXPECT_LT(eng::Distance(RigAt(), resting), 0.1f) << "stays while the character sails 20 units on";
  EXPECT_EQ(rig->introTimer, rampAtWin);
}

TEST_F(CameraWorld, EachShakeModePlaysItsAnimationAndSettlesBack) {
  Level();
  for (CameraShakeMode mode :
       {CameraShakeMode::Soft, CameraShakeMode::Light, CameraShakeMode::Medium, CameraShakeMode::Heavy}) {
    EventManager::OnShakeCamera(mode);
    Frame();
    // The animator's states are found by the enumerator's name, so renaming a CameraShakeMode
    // value means renaming its state too.
    EXPECT_EQ(Shaker().currentStateName(), eng::EnumName(mode));
    // Run drops the fraction: 0.1 s is 6.4 frames, so 6 run, and with the frame above the shake is
    // sampled 7 frames in.
    Run(0.1f);
    EXPECT_GT(glm::length(Shaker().transform().localPosition()), 0.005f) << eng::EnumName(mode);
    Run(1);
    EXPECT_EQ(Shaker().currentStateName(), "Still") << eng::EnumName(mode);
    // Compared exactly, so that repeated shakes can't leave a small offset that builds up.
    EXPECT_EQ(Shaker().transform().localPosition(), Vec3(0)) << eng::EnumName(mode);
    EXPECT_EQ(Shaker().transform().localRotation(), eng::Identity()) << eng::EnumName(mode);
  }
}

// Reduce motion: a shake leaves the view still, and the gate show flies there at half
// the rate (the same flight takes about twice as many frames) and still opens the gate.
// One level of its own for each setting, so the two flights start alike.
struct OwnWorld : CameraWorld {
  // The test base class leaves TestBody pure virtual. Defining it lets a plain TEST create this
  // world as a local object, which works because CameraWorld does its setup in its constructor.
  void TestBody() override {}
  // Counts frames from the announcement to the explosion, giving up after 15 seconds with a
  // failure and a result of 0.
  int64_t FramesToExplode() {
    Level({0, 0, 0}, 0, {{"TargetGate", {10, 0, 20}}});
    Settle();
    const int64_t start = engine.time().frameCount;
    EventManager::OnReachLevelTarget(&Gate());
    for (int i = 0; i < 15 * 64 && explosions.frames.empty(); ++i) Frame();
    EXPECT_EQ(explosions.frames.size(), 1u) << "the gate opens either way";
    return explosions.frames.empty() ? 0 : explosions.frames[0] - start;
  }
};

TEST(ReduceMotion, TheGateShowFliesAtHalfTheRate) {
  int64_t brisk = 0, calm = 0;
  {
    OwnWorld world;
    brisk = world.FramesToExplode();
  }
  {
    // The first world has gone out of scope by now and its Explosions has unsubscribed. Two worlds
    // alive together would both record explosions from the one shared event.
    OwnWorld world;
    Quillfern::Utilities::SaveSystem(&world.prefs).SetReduceMotion(true);
    calm = world.FramesToExplode();
  }
  // Half the rate should roughly double the count. Asking for more than one and a half times
  // leaves slack: 100 brisk frames would need at least 151 calm ones.
  EXPECT_GT(calm, brisk * 3 / 2) << brisk << " frames without, " << calm << " with";
}

TEST_F(CameraWorld, ReduceMotionLeavesTheViewStillThroughEveryShake) {
  Quillfern::Utilities::SaveSystem(&prefs).SetReduceMotion(true);
  Level();
  for (CameraShakeMode mode :
       {CameraShakeMode::Soft, CameraShakeMode::Light, CameraShakeMode::Medium, CameraShakeMode::Heavy}) {
    EventManager::OnShakeCamera(mode);
    Frame();
    EXPECT_EQ(Shaker().currentStateName(), "Still") << eng::EnumName(mode);
    Run(0.1f);
    EXPECT_EQ(Shaker().transform().localPosition(), Vec3(0)) << eng::EnumName(mode);
  }
}

// On a portrait phone the character and a few units around it stay on screen, zoomed
// in or out, with the character in the middle band.
TEST_F(CameraWorld, PortraitViewKeepsTheCharacterAndItsSurroundingsInSight) {
  Level();
  // The offsets below are relative to the rig, so it must first be sitting on the character.
  Settle();
  eng::Camera* camera = eng::MainCamera(engine);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(&camera->transform(), rig->camTrans.get());
  EXPECT_NEAR(camera->aspect(), 9.0f / 16, 1e-4f);
  for (Vec3 offset : {rig->camZoomOutPos, rig->camZoomInPos}) {
    // Placed directly with no frame run, so the rig's own zooming can't shift the offset before
    // the points are projected.
    rig->camTrans->SetLocalPosition(offset);
    const Vec3 character = camera->WorldToViewportPoint(Player().position() + Vec3(0, 1, 0));
    EXPECT_GT(character.y, 0.35f);
    EXPECT_LT(character.y, 0.65f);
    for (Vec3 around : {Vec3(-3, 0, 0), Vec3(3, 0, 0), Vec3(0, 0, -3), Vec3(0, 0, 4)}) {
      const Vec3 p = camera->WorldToViewportPoint(Player().position() + around);
      // Depth is checked as well because a point behind the camera can still project to
      // coordinates inside the screen.
      EXPECT_TRUE(p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1 && p.z > 0)
          << "offset " << Xyz(offset) << ", point " << Xyz(around) << " at " << Xyz(p);
    }
  }
}

}  // namespace
}  // namespace camera_test
