// Which colliders move with which body, and bodies meeting bodies.
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {

using Bodies = PhysicsTest;

// Exercises how colliders attach to bodies and how bodies then settle, stack, push and roll. The
// tests build objects in the fixture's fresh scene, advance it with Step at 0.02 s a frame, and
// compare the resulting pose with one worked out from the shapes. Attachment is checked without
// any step, so it has to be right as soon as a component is added or switched.
TEST_F(Bodies, CollidersFollowTheNearestRunningBodyAboveThem) {
  GameObject* root = scene->CreateObject("Root");
  GameObject* child = scene->CreateObject("Child", &root->transform());
  auto* box = child->AddComponent<BoxCollider>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr) << "static until a body is added";
  auto* body = root->AddComponent<Rigidbody>();
  EXPECT_EQ(box->attachedRigidbody(), body);
  EXPECT_EQ(body->colliders(), std::vector<Collider*>{box});
  body->SetEnabled(false);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  body->SetEnabled(true);
  EXPECT_EQ(box->attachedRigidbody(), body);
  box->SetEnabled(false);
  EXPECT_TRUE(body->colliders().empty());
}

TEST_F(Bodies, CompoundBodyFallsAsOnePieceAndRestsOnItsLowestCollider) {
  Ground();
  GameObject* root = scene->CreateObject("Table");
  root->transform().SetPosition(Vec3(0, 3, 0));
  auto* body = root->AddComponent<Rigidbody>();
  body->freezeRotation = true;
  GameObject* top = scene->CreateObject("Top", &root->transform());
  top->transform().SetLocalPosition(Vec3(0, 1, 0));
  top->AddComponent<BoxCollider>()->size = Vec3(2, 0.2f, 2);
  GameObject* leg = scene->CreateObject("Leg", &root->transform());
  leg->transform().SetLocalPosition(Vec3(0, 0.5f, 0));
  leg->AddComponent<SphereCollider>()->radius = 0.5f;
  Step(150);
  // The leg's centre sits 0.5 above the root and its radius is 0.5, so its lowest point coincides
  // with the root's origin and the root comes to rest at y = 0.
  EXPECT_NEAR(body->position().y, 0.0f, 0.02f) << "the leg's sphere stands on the ground";
  EXPECT_NEAR(top->transform().position().y, 1.0f, 0.02f) << "children move with the body";
}

TEST_F(Bodies, StackOfBoxesStandsStill) {
  Ground();
  Rigidbody* boxes[3];
  // Unit boxes centred at 0.5, 1.5 and 2.5 start face to face, so any later offset comes from the
  // solver and not from a drop.
  for (int i = 0; i < 3; ++i) boxes[i] = BoxBody("Box" + std::to_string(i), Vec3(0, 0.5f + i * 1.0f, 0));
  Step(100);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(boxes[i]->position().y, 0.5f + i, 0.03f) << i;
    EXPECT_NEAR(boxes[i]->position().x, 0.0f, 0.01f) << i;
    EXPECT_TRUE(boxes[i]->IsSleeping()) << i;
  }
}

TEST_F(Bodies, CharacterPushesAPieceAndIsSlowedByIt) {
  Ground();
  Rigidbody* player = Character(Vec3(0, 0, 0));
  Rigidbody* piece = BoxBody("Piece", Vec3(0, 0.25f, 1.5f), Vec3(0.5f));
  Step(30);
  Drive(player, Vec3(0, 0, 4), 40);
  EXPECT_GT(piece->position().z, 2.5f) << "pushed ahead";
  // At contact the centres are 0.5 + 0.25 = 0.75 apart, capsule radius plus half the piece; 0.7
  // allows 0.05 of penetration.
  EXPECT_GT(piece->position().z - player->position().z, 0.7f) << "never overlapped";
}

TEST_F(Bodies, SpheresAndCapsulesRestAndRoll) {
  Ground();
  GameObject* ball = scene->CreateObject("Ball");
  ball->transform().SetPosition(Vec3(0, 2, 0));
  auto* ballBody = ball->AddComponent<Rigidbody>();
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  GameObject* log = scene->CreateObject("Log");
  log->transform().SetPosition(Vec3(5, 2, 0));
  auto* logBody = log->AddComponent<Rigidbody>();
  auto* capsule = log->AddComponent<CapsuleCollider>();
  capsule->direction = 0;  // lying along x
  capsule->radius = 0.3f;
  Step(100);
  EXPECT_NEAR(ballBody->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(logBody->position().y, 0.3f, 0.02f);
  ballBody->SetVelocity(Vec3(3, 0, 0));
  Step(10);
  // Rolling towards +x turns clockwise about z, hence the minus sign; full rolling at 3 m/s would
  // be -3 / 0.5 = -6 rad/s.
  EXPECT_LT(ballBody->angularVelocity().z, -1.0f) << "friction makes it roll";
}

}  // namespace physics_test
