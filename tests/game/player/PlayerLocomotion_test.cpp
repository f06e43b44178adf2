// Walking: the character turns towards the drag and runs at one of two fixed speeds.
#include "game/player/PlayerLocomotion.h"

#include <gtest/gtest.h>

#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"
#include "game/frame/GameManager.h"
#include "game/player/Player.h"
#include "tests/game/frame/JoystickRig.h"

using eng::Vec2;
using eng::Vec3;
using PlayerSystem::Player;
using PlayerSystem::PlayerLocomotion;

namespace {
// Drives a real Player and PlayerLocomotion with simulated touches and reads the result off the
// rigidbody. A touch moves the joystick, the locomotion passes its direction to the pivot, and the
// body's velocity and facing follow, so the tests run a few frames before they measure.
struct Walk : ::testing::Test, JoystickRig {
  Player* player = nullptr;
  PlayerLocomotion* locomotion = nullptr;
  eng::Rigidbody* body = nullptr;

  void SetUp() override {
    frameTime = 0.02f;  // one physics step per frame
    eng::InstallPhysics(engine);
    eng::Scene& scene = engine.activeScene();
    // The references below are filled in after their components are added, so building stays open
    // until they are all set and start-up code finds them in place.
    scene.BeginBuilding();
    scene.CreateObject("GameManager")->AddComponent<Quillfern::Managers::GameManager>()->joystick = joystick;
    eng::GameObject* o = scene.CreateObject("Player");
    body = o->AddComponent<eng::Rigidbody>();
    // This scene has no ground, so gravity would pull the body down and spoil the expected y
    // velocity of zero.
    body->useGravity = false;
    body->freezeRotation = true;
    player = o->AddComponent<Player>();
    eng::GameObject* pivot = scene.CreateObject("Pivot", &o->transform());
    // With a zero scale the target at local (0, 0, 1) falls on the pivot itself, which is the
    // resting state with no direction to run in.
    pivot->transform().SetLocalScale(Vec3(0));
    eng::GameObject* target = scene.CreateObject("Target", &pivot->transform());
    target->transform().SetLocalPosition({0, 0, 1});
    player->reference.pivot = &pivot->transform();
    player->reference.targetPoint = &target->transform();
    player->reference.myRigidBody = body;
    locomotion = o->AddComponent<PlayerLocomotion>();
    scene.EndBuilding();
    Frame();
  }
  Vec3 Velocity() const { return body->velocity(); }
  Vec3 Facing() const { return body->transform().forward(); }
  void Drag(Vec2 offset) {
    Down({540, 900});
    MoveTo(Vec2(540, 900) + offset);
  }
};

void ExpectNear(Vec3 got, Vec3 want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}
}  // namespace

// The drag gives the direction alone. For (-75, -100) the length is 125, the direction (-0.6,
// -0.8), and 450 * 0.02 = 9 turns it into (-5.4, 0, -7.2); screen y becomes world z.
TEST_F(Walk, RunsAtAFixedSpeedWhateverTheDeflection) {
  struct Case {
    Vec2 drag;
    bool vacuuming;
    Vec3 velocity;  // 450 (or 220) times the 0.02 s step
  } cases[] = {
      {{125, 0}, false, {9, 0, 0}},
      {{0, 10}, false, {0, 0, 9}},  // a small deflection runs as fast
      {{-75, -100}, false, {-5.4f, 0, -7.2f}},
      {{0, 125}, true, {0, 0, 4.4f}},
      {{0, 3}, true, {0, 0, 4.4f}},
  };
  for (auto& c : cases) {
    const std::string what = std::to_string(c.drag.x) + "," + std::to_string(c.drag.y);
    player->vacuming = c.vacuuming;
    Drag(c.drag);
    Frames(3);
    ExpectNear(Velocity(), c.velocity, 1e-3f, what);
    ExpectNear(Facing(), glm::normalize(c.velocity), 1e-3f, what);
    Up();
    // The character comes to rest before the next case, so its drag starts from a fresh touch.
    Frames(3);
  }
}

TEST_F(Walk, ReleasedItStopsInTheNextStepAndKeepsItsFacing) {
  Drag({125, 0});
  Frames(3);
  const Vec3 facing = Facing();
  Up();
  Frames(2);  // the released value reaches the pivot, then the velocity
  ExpectNear(Velocity(), {0, 0, 0}, 1e-5f, "stopped");
  ExpectNear(Facing(), facing, 1e-5f, "facing kept");
  EXPECT_EQ(player->reference.Pivot()->localScale(), Vec3(0));
}

// At 9 units a second one step covers 0.18, more than the tolerance of 0.05, so a single missed or
// doubled step fails the test.
TEST_F(Walk, CoversTheDistanceOfItsSpeed) {
  Drag({0, 125});
  Frames(3);
  const Vec3 start = body->transform().position();
  Frames(50);  // one second of steps
  EXPECT_NEAR(glm::length(body->transform().position() - start), 9.0f, 0.05f);
}

TEST_F(Walk, SpeedsUpWhenVacuumingStops) {
  player->vacuming = true;
  Drag({0, 125});
  Frames(3);
  EXPECT_NEAR(glm::length(Velocity()), 4.4f, 1e-3f);
  // The finger stays down: the new speed has to come from the flag alone, within one step.
  player->vacuming = false;
  Frame();
  EXPECT_NEAR(glm::length(Velocity()), 9.0f, 1e-3f);
}

// The event must set the flag at once, before a frame runs. The full drag that follows would give
// a speed of 9 on land.
TEST_F(Walk, BoardingTheBoatStopsMovementForGood) {
  Quillfern::Managers::EventManager::OnEnterBoat(nullptr);
  EXPECT_TRUE(locomotion->OnBoatNow());
  Drag({0, 125});
  Frames(3);
  ExpectNear(Velocity(), {0, 0, 0}, 1e-6f, "on the boat");
}
