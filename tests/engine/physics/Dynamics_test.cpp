// Bodies under gravity, forces, contacts, locks and sleep.
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {

using Dynamics = PhysicsTest;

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
  EXPECT_NEAR(ball->velocity().y, -9.81f, 0.01f);
  EXPECT_NEAR(ball->position().y, 100 - 0.5f * 9.81f, 0.15f);
  ball->useGravity = false;
  Vec3 v = ball->velocity();
  Step(10);
  EXPECT_NEAR(ball->velocity().y, v.y, 1e-4f);
}

}  // namespace physics_test
