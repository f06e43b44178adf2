// Trigger entered / left calls.
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {

using Triggers = PhysicsTest;
using Calls = std::vector<std::string>;

TEST_F(Triggers, EnterAndExitReachBothObjectsInAStableOrder) {
  Ground();
  GameObject* station = StaticBox("Station", Vec3(0, 1, 4), Vec3(2, 2, 2), "Station", true);
  Listen(station);
  Rigidbody* player = Character(Vec3(0, 0, 0));
  Listen(&player->gameObject());
  Drive(player, Vec3(0, 0, 9), 45);  // through the volume and out
  EXPECT_EQ(TakeCalls(),
            (Calls{"Station enter:Player", "Player enter:Station", "Station exit:Player", "Player exit:Station"}));
}

TEST_F(Triggers, TwoTriggersAtOnceAndTriggerAgainstTriggerWithoutABody) {
  GameObject* a = TriggerSphere("A", Vec3(0, 0, 0), 1);
  GameObject* b = TriggerSphere("B", Vec3(0.5f, 0, 0), 1);  // overlaps A: no body, no calls
  Listen(a);
  Listen(b);
  Step(3);
  EXPECT_TRUE(TakeCalls().empty());
  Rigidbody* body = BoxBody("Body", Vec3(0.25f, 0, 0), Vec3(0.2f));
  body->useGravity = false;
  Listen(&body->gameObject());
  Step();
  EXPECT_EQ(TakeCalls(), (Calls{"A enter:Body", "Body enter:A", "B enter:Body", "Body enter:B"}));
  Step(5);
  EXPECT_TRUE(TakeCalls().empty()) << "staying inside reports nothing";
  body->transform().SetPosition(Vec3(-0.75f, 0, 0));  // in A only
  Step();
  EXPECT_EQ(TakeCalls(), (Calls{"B exit:Body", "Body exit:B"}));
}

TEST_F(Triggers, SwitchedOffEndsWithoutExitAndOnAgainEntersAgain) {
  GameObject* zone = TriggerSphere("Zone", Vec3(0), 2);
  Listen(zone);
  Rigidbody* body = BoxBody("Body", Vec3(0), Vec3(0.5f));
  body->useGravity = false;
  Step();
  EXPECT_EQ(TakeCalls(), (Calls{"Zone enter:Body"}));
  auto* volume = zone->GetComponent<SphereCollider>();
  volume->SetEnabled(false);
  Step(3);
  EXPECT_TRUE(TakeCalls().empty()) << "no exit for a switched-off volume";
  volume->SetEnabled(true);
  Step();
  EXPECT_EQ(TakeCalls(), (Calls{"Zone enter:Body"})) << "entered again while inside";
  body->gameObject().SetActive(false);
  Step(2);
  body->gameObject().SetActive(true);
  Step();
  EXPECT_EQ(TakeCalls(), (Calls{"Zone enter:Body"})) << "deactivated: no exit; back: entered again";
}

// Switches a volume off from inside its own entered call, as a port or a tool does.
struct SwitchOffOnEnter : Component {
  void OnTriggerEnter(Collider& other) override {
    if (auto* c = GetComponent<Collider>()) c->SetEnabled(false);
  }
};

TEST_F(Triggers, HandlersMaySwitchVolumesOffDuringTheCalls) {
  GameObject* port = TriggerSphere("Port", Vec3(0), 1, "Port");
  port->AddComponent<SwitchOffOnEnter>();
  Listen(port);
  GameObject* tool = TriggerSphere("Tool", Vec3(0.2f, 0, 0), 1, "Tool");
  Listen(tool);
  Rigidbody* body = BoxBody("Body", Vec3(0), Vec3(0.5f));
  body->useGravity = false;
  Listen(&body->gameObject());
  Step();
  // The port switched itself off in its first call: its pair reports nothing more.
  EXPECT_EQ(TakeCalls(), (Calls{"Tool enter:Body", "Body enter:Tool"}));
  Step(3);
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(Triggers, SleepingAndKinematicBodiesStillCount) {
  Ground();
  Rigidbody* box = BoxBody("Box", Vec3(0, 0.5f, 0));
  Step(50);
  ASSERT_TRUE(box->IsSleeping());
  GameObject* zone = TriggerSphere("Zone", Vec3(5, 0.5f, 0), 0.5f);
  Listen(zone);
  zone->transform().SetPosition(Vec3(0, 0.5f, 0));  // a volume moved onto a sleeper
  Step();
  EXPECT_EQ(TakeCalls(), (Calls{"Zone enter:Box"}));
  Step(10);
  ASSERT_TRUE(box->IsSleeping());
  EXPECT_TRUE(TakeCalls().empty()) << "a sleeper keeps its pairs";
  zone->transform().SetPosition(Vec3(0, 5, 0));
  Step();
  zone->transform().SetPosition(Vec3(0, 0.5f, 0));
  Step();
  EXPECT_EQ(TakeCalls(), (Calls{"Zone exit:Box", "Zone enter:Box"})) << "and still sees volumes come and go";
  box->SetKinematic(true);
  box->MovePosition(Vec3(3, 0.5f, 0));
  Step();
  EXPECT_EQ(TakeCalls(), (Calls{"Zone exit:Box"}));
}

}  // namespace physics_test

namespace physics_test {

// The character carries a solid capsule and a wider trigger sphere: a station meets the
// character once, and the character leaves only when the last of them is out.
TEST_F(Triggers, ABodyWithTwoCollidersEntersAndLeavesOnce) {
  Ground();
  GameObject* station = StaticBox("Station", Vec3(0, 1, 4), Vec3(2, 2, 2), "Station", true);
  Listen(station);
  Rigidbody* player = Character(Vec3(0, 0, 0));
  auto* reach = player->gameObject().AddComponent<SphereCollider>();
  reach->isTrigger = true;
  reach->radius = 0.9f;
  reach->center = Vec3(0, 0.85f, 0);
  Drive(player, Vec3(0, 0, 9), 45);
  EXPECT_EQ(TakeCalls(), (Calls{"Station enter:Player", "Station exit:Player"}));
}

}  // namespace physics_test
