// Bodies under gravity, forces, contacts, locks and sleep.
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {

using Dynamics = PhysicsTest;

// A unit box rests with its centre half its height above the ground, at y = 0.5. Once it sleeps,
// its position must not change at all, which is why the last comparison allows no drift beyond
// float rounding.
TEST_F(Dynamics, FallsAndRestsOnTheGround) {
  Ground();
  Rigidbody* box = BoxBody("Box", Vec3(0, 3, 0));
  Step(10);
  EXPECT_LT(box->position().y, 3.0f);
  EXPECT_LT(box->velocity().y, -1.0f);
  Step(150);
  EXPECT_NEAR(box->position().y, 0.5f, 0.02f) << "resting on its face, not sunk";
  EXPECT_NEAR(glm::length(box->velocity()), 0.0f, 0.01f);
  EXPECT_TRUE(box->IsSleeping());
  float before = box->position().y;
  Step(50);
  EXPECT_FLOAT_EQ(box->position().y, before) << "no creep or jitter at rest";
}

TEST_F(Dynamics, FreeFallFollowsGravity) {
  Rigidbody* ball = BoxBody("Ball", Vec3(0, 100, 0));
  Step(50);  // one second
  // Fifty steps of 0.02 s make one second. The exact drop is 4.905; stepping makes it differ by
  // about 0.1, which the 0.15 tolerance on the height allows for.
  EXPECT_NEAR(ball->velocity().y, -9.81f, 0.01f);
  EXPECT_NEAR(ball->position().y, 100 - 0.5f * 9.81f, 0.15f);
  ball->useGravity = false;
  Vec3 v = ball->velocity();
  Step(10);
  // Switching gravity off keeps the speed already gained, so the body goes on falling evenly.
  EXPECT_NEAR(ball->velocity().y, v.y, 1e-4f);
}

}  // namespace physics_test

namespace physics_test {

TEST_F(Dynamics, CharacterIsBlockedByAWallAndSlidesAlongIt) {
  Ground();
  StaticBox("Wall", Vec3(0, 1, 3), Vec3(10, 2, 0.2f));  // face at z = 2.9
  Rigidbody* player = Character(Vec3(0, 0, 0));
  // One second at speed 9 would carry the player far past the wall, so ending at 2.9 - 0.5 = 2.4
  // shows that the wall held.
  Drive(player, Vec3(0, 0, 9), 50);
  EXPECT_NEAR(player->position().z, 2.4f, 0.03f) << "stopped by the wall's face, radius 0.5 away";
  EXPECT_NEAR(player->position().y, 0.0f, 0.02f);
  // Running diagonally into the wall: blocked in z, still moving along x, slowed by
  // friction unless its collider has none.
  float x0 = player->position().x;
  // 6.36 on each axis is a speed of about 9 along the diagonal. Half a second allows at most 3.18
  // along x, and friction may take part of that.
  Drive(player, Vec3(6.36f, 0, 6.36f), 25);
  EXPECT_NEAR(player->position().z, 2.4f, 0.03f);
  EXPECT_GT(player->position().x - x0, 1.0f) << "slides along the wall";
  // The collider is changed while in contact; the new friction must apply in the following steps.
  player->GetComponent<CapsuleCollider>()->friction = 0;
  x0 = player->position().x;
  Drive(player, Vec3(6.36f, 0, 6.36f), 25);
  EXPECT_NEAR(player->position().x - x0, 6.36f * 0.5f, 0.05f) << "glides at full speed";
  EXPECT_NEAR(player->position().z, 2.4f, 0.03f);
  EXPECT_EQ(player->rotation(), Identity()) << "rotation is locked: it never tips over";
}

TEST_F(Dynamics, FastCharacterDoesNotTunnelThroughAThinWall) {
  Ground();
  StaticBox("Wall", Vec3(0, 1, 1.5f), Vec3(10, 2, 0.05f));
  Rigidbody* player = Character(Vec3(0, 0, 0));
  // Each step covers 0.6, twelve times the wall's thickness. Unchecked, the player would stand at
  // 0.6, 1.2 and then 1.8, with its centre already past the wall.
  Drive(player, Vec3(0, 0, 30), 30);  // over three times the running speed
  EXPECT_LT(player->position().z, 1.5f);
}

TEST_F(Dynamics, GateWithCollidersSwitchedOffLetsTheCharacterThrough) {
  Ground();
  GameObject* gate = scene->CreateObject("Gate");
  gate->transform().SetPosition(Vec3(0, 1, 3));
  GameObject* left = StaticBox("Left", Vec3(-1, 1, 3), Vec3(2, 2, 0.5f));
  GameObject* right = StaticBox("Right", Vec3(1, 1, 3), Vec3(2, 2, 0.5f));
  // The halves are placed before they get a parent, so the test relies on SetParent keeping world
  // positions. If the gate's z of 3 were added, they would stand at 6 and the player would stop
  // too far on.
  left->transform().SetParent(&gate->transform());
  right->transform().SetParent(&gate->transform());
  Rigidbody* player = Character(Vec3(0, 0, 0));
  Drive(player, Vec3(0, 0, 9), 40);
  // The near face is at 3 - 0.25 = 2.75, so the capsule stops with its centre at about 2.25.
  EXPECT_LT(player->position().z, 2.3f) << "a closed gate stops it";
  left->GetComponent<BoxCollider>()->SetEnabled(false);
  right->GetComponent<BoxCollider>()->SetEnabled(false);
  Drive(player, Vec3(0, 0, 9), 40);
  EXPECT_GT(player->position().z, 5.0f);
}

TEST_F(Dynamics, KinematicBodyIsMovedOnlyByCodeAndPushesOthers) {
  Ground();
  Rigidbody* pusher = BoxBody("Pusher", Vec3(0, 0.5f, 0));
  pusher->SetKinematic(true);
  Rigidbody* box = BoxBody("Box", Vec3(1.2f, 0.5f, 0));
  Step(30);
  // The box has to be asleep here, or the later push would not show that a moved kinematic body
  // wakes it.
  ASSERT_TRUE(box->IsSleeping());
  pusher->AddForce(Vec3(0, 1000, 0));
  pusher->SetVelocity(Vec3(5, 0, 0));
  Step(5);
  EXPECT_EQ(pusher->position(), Vec3(0, 0.5f, 0)) << "no gravity, forces or velocity on a kinematic body";
  // Moves 0.1 per step, a speed of 5, up to x = 2.5. Two unit boxes in contact are 1 apart, so the
  // pushed box ends near 3.5 or beyond; 3.4 leaves room for slight overlap.
  for (int i = 1; i <= 25; ++i) {
    pusher->MovePosition(Vec3(i * 0.1f, 0.5f, 0));
    Step();
  }
  EXPECT_NEAR(pusher->position().x, 2.5f, 1e-4f);
  EXPECT_GT(box->position().x, 3.4f) << "woken and pushed ahead";
  EXPECT_NEAR(pusher->position().y, 0.5f, 1e-4f) << "never pushed back";
  pusher->SetKinematic(false);
  pusher->transform().SetPosition(Vec3(-5, 3, 0));
  Step(60);
  EXPECT_NEAR(pusher->position().y, 0.5f, 0.02f) << "dynamic again: falls and lands";
}

TEST_F(Dynamics, ForceActsOverAStepImpulseAtOnce) {
  Rigidbody* a = BoxBody("A", Vec3(0, 10, 0));
  Rigidbody* b = BoxBody("B", Vec3(5, 10, 0));
  a->useGravity = b->useGravity = false;
  a->mass = b->mass = 2;
  a->AddForce(Vec3(100, 0, 0));
  b->AddForce(Vec3(100, 0, 0), ForceMode::Impulse);
  Step();
  // A force is scaled by the step time, an impulse is not: with mass 2, 100 * 0.02 / 2 = 1 against
  // 100 / 2 = 50.
  EXPECT_NEAR(a->velocity().x, 100 * 0.02f / 2, 1e-4f);
  EXPECT_NEAR(b->velocity().x, 100 / 2.0f, 1e-4f);
  Step();
  EXPECT_NEAR(a->velocity().x, 1.0f, 1e-4f) << "a force is used up by one step";
}

TEST_F(Dynamics, PushedPieceTumblesOffTheEdgeAndFalls) {
  Ground(0, Vec3(6, 1, 6));  // edge at x = 3
  Rigidbody* piece = BoxBody("Piece", Vec3(1.5f, 0.25f, 0), Vec3(0.5f));
  Step(20);
  // The force is applied anew before each step because one step uses it up. It grows with the
  // distance from the source, and the loop ends early once the piece has fallen below -2.
  for (int i = 0; i < 100 && piece->position().y > -2; ++i) {
    Vec3 source(0, 0.5f, 0);
    piece->AddForce((piece->position() - source) * 30.0f);
    Step();
  }
  EXPECT_LT(piece->position().y, -2.0f);
  EXPECT_GT(piece->position().x, 3.0f);
  EXPECT_NE(piece->rotation(), Identity()) << "it tips over the edge";
}

TEST_F(Dynamics, DebrisThrownByAForceScattersAndSettles) {
  Ground();
  std::vector<Rigidbody*> debris;
  // Three rows of four, 0.5 apart with boxes 0.45 wide, so they start with gaps of 0.05 and do not
  // overlap.
  for (int i = 0; i < 12; ++i)
    debris.push_back(
        BoxBody("Debris" + std::to_string(i), Vec3((i % 4) * 0.5f - 0.75f, 0.25f + (i / 4) * 0.5f, 0), Vec3(0.45f)));
  Step(5);
  // Each force acts for one step only, so it adds between 2 and 4 units of momentum forward.
  for (Rigidbody* d : debris) d->AddForce(Vec3(0, 0, 1) * static_cast<float>(engine.random().Range(100, 200)));
  Step(400);
  float spread = 0;
  for (Rigidbody* d : debris) {
    EXPECT_TRUE(d->IsSleeping()) << d->name();
    EXPECT_GT(d->position().y, 0.2f - 0.01f) << d->name() << " sank";
    // The top row began at y = 1.25, so this also shows that the stack has come down.
    EXPECT_LT(d->position().y, 1.0f) << d->name();
    spread = std::max(spread, d->position().z);
  }
  EXPECT_GT(spread, 1.0f) << "thrown forward";
}

TEST_F(Dynamics, BadInputIsRefusedAndTheBodyKept) {
  Rigidbody* body = BoxBody("Body", Vec3(0, 5, 0));
  body->SetVelocity(Vec3(1, 0, 0));
  const float nan = std::nanf(""), inf = INFINITY;
  body->SetVelocity(Vec3(nan, 0, 0));
  body->AddForce(Vec3(0, inf, 0));
  body->AddForce(Vec3(0, nan, 0), ForceMode::Impulse);
  body->MovePosition(Vec3(inf, 0, 0));
  // One error for each of the four refused calls, and the earlier velocity is still in place.
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 4);
  EXPECT_EQ(body->velocity(), Vec3(1, 0, 0));
  // Writing the transform goes around the body's own setters, so the bad position is caught in the
  // next step.
  body->transform().SetPosition(Vec3(nan, 0, 0));
  Step();
  EXPECT_TRUE(engine.log().Contains("not a finite number", LogLevel::Error));
  Vec3 p = body->position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  // One step at speed 1 from x = 0 gives 0.02, so the body moved on from its last good position.
  EXPECT_NEAR(p.x, 0.02f, 1e-4f) << "kept its state and went on";
  // A static collider sent to NaN stays where it was; queries refuse NaN.
  GameObject* wall = StaticBox("Wall", Vec3(10, 0, 0), Vec3(1));
  wall->transform().SetPosition(Vec3(nan, 0, 0));
  // The query at the old place still finds the wall.
  EXPECT_EQ(world->OverlapSphere(Vec3(10, 0, 0), 0.1f).size(), 1u);
  EXPECT_TRUE(engine.log().Contains("BoxCollider on Wall: refused", LogLevel::Error));
  EXPECT_TRUE(world->OverlapSphere(Vec3(nan, 0, 0), 1).empty());
  RaycastHit hit;
  EXPECT_FALSE(world->Raycast(Vec3(0), Vec3(inf, 0, 0), 10, hit));
  EXPECT_TRUE(engine.log().Contains("OverlapSphere: refused", LogLevel::Error));
  EXPECT_TRUE(engine.log().Contains("Raycast: refused", LogLevel::Error));
}

TEST_F(Dynamics, NonPositiveMassAndSizesAreClampedWithAWarning) {
  Ground();
  Rigidbody* body = BoxBody("Body", Vec3(0, 2, 0));
  body->mass = -3;
  GameObject* flat = scene->CreateObject("Flat");
  auto* box = flat->AddComponent<BoxCollider>();
  box->size = Vec3(1, 0, 1);
  auto* sphere = flat->AddComponent<SphereCollider>();
  sphere->radius = -1;
  Step();
  EXPECT_GT(body->mass, 0);
  EXPECT_GT(box->size.y, 0);
  EXPECT_GT(sphere->radius, 0);
  // One warning each for the mass, the box size and the sphere radius.
  EXPECT_EQ(engine.log().Count(LogLevel::Warning), 3);
  Step(100);
  EXPECT_NEAR(body->position().y, 0.5f, 0.03f) << "a light body still rests on the ground";
}

TEST_F(Dynamics, RotationLocksPerAxis) {
  Ground();
  Rigidbody* spinner = BoxBody("Spinner", Vec3(0, 3, 0));
  spinner->useGravity = false;
  spinner->freezeRotationX = spinner->freezeRotationZ = true;
  // Equal torque on all three axes, so the locks alone account for the differences in the
  // resulting spin.
  spinner->AddTorque(Vec3(5, 5, 5), ForceMode::Impulse);
  Step(10);
  Vec3 w = spinner->angularVelocity();
  EXPECT_EQ(w.x, 0);
  EXPECT_EQ(w.z, 0);
  EXPECT_GT(w.y, 1.0f);
  // The body's own up axis stays on the world's y only if it has not tilted; turning about y
  // leaves it unchanged.
  Vec3 up = spinner->rotation() * Vec3(0, 1, 0);
  EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "turns only about y";
}

TEST_F(Dynamics, SleepingBodyWakesWhenItsSupportGoesOrSomethingHitsIt) {
  GameObject* ground = Ground();
  Rigidbody* box = BoxBody("Box", Vec3(0, 0.5f, 0));
  Step(40);
  ASSERT_TRUE(box->IsSleeping());
  // The facing sides are 0.6 apart, and at speed 8 the ball covers 0.16 per step, so it hits in
  // the fourth step, well within the ten.
  Rigidbody* ball = BoxBody("Ball", Vec3(-1.6f, 0.5f, 0));
  ball->SetVelocity(Vec3(8, 0, 0));
  Step(10);
  EXPECT_FALSE(box->IsSleeping());
  EXPECT_GT(box->position().x, 0.1f);
  Step(100);
  ASSERT_TRUE(box->IsSleeping());
  // The ground object stays in the scene; losing its collider alone must wake what rested on it.
  ground->GetComponent<BoxCollider>()->SetEnabled(false);
  Step(10);
  EXPECT_FALSE(box->IsSleeping());
  // Ten steps of free fall drop the box by only about 0.2, from 0.5 to just under 0.3, so it has
  // to wake without delay.
  EXPECT_LT(box->position().y, 0.3f) << "falls once the ground is gone";
}

TEST_F(Dynamics, ColliderAddedAtRunTimeAndFieldChangesTakeEffect) {
  Ground();
  GameObject* piece = scene->CreateObject("Piece");
  piece->transform().SetPosition(Vec3(0, 2, 0));
  auto* body = piece->AddComponent<Rigidbody>();
  auto* box = piece->AddComponent<BoxCollider>();
  box->size = Vec3(2, 2, 2);  // set after it joined the world
  Step(100);
  // Size 2 puts the centre at 1; the height would be different if the collider had kept the size
  // it was added with.
  EXPECT_NEAR(body->position().y, 1.0f, 0.03f);
  EXPECT_EQ(box->attachedRigidbody(), body);
  // Scale counts too.
  piece->transform().SetLocalScale(Vec3(0.5f));
  // Half scale makes the box 1 high, so a body already resting at y = 1 has to come down to 0.5.
  Step(100);
  EXPECT_NEAR(body->position().y, 0.5f, 0.03f);
}

}  // namespace physics_test
