// The gate prefabs under real physics: the way is barred until the explosion, the
// debris scatters forward onto the ground, and an open gate stops offering itself.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/progression/GateWorld.h"

namespace gates_test {
namespace {

// Sets gates off in a simulated level and measures what moves. Level supplies a started gate at z
// = 10, a test notes where things are, calls Explode and runs frames until the debris has settled
// or travelled. The debris has to be listed and measured before the explosion, since the checks
// compare each body with its own starting place. Roller and Push test whether the way is barred,
// and a kinematic walker tests whether the gate is still offered to the player.
struct GateExplosion : GateWorld {
  // A body at (0, height, z) that keeps heading for the gate along +z.
  eng::Rigidbody& Roller(float z, float height) {
    eng::Json roller = eng::Json::parse(R"({"name": "Roller", "components": [
        {"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody", "useGravity": false}]})");
    roller["transform"]["position"] = Xyz({0, height, z});
    eng::LoadSceneText(scene(), eng::Json{{"objects", {roller}}}.dump(), "roller", *assets);
    return *scene().Find("Roller")->GetComponent<eng::Rigidbody>();
  }
  void Push(eng::Rigidbody& body, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      // Set again before every frame, so that a collision slows the body only briefly and it keeps
      // pressing towards the gate.
      body.SetVelocity({0, 0, 4});
      Frame();
    }
  }
  std::vector<eng::Rigidbody*> Debris(const GateSystem& gate) {
    // The argument true includes inactive objects; the debris sits under an inactive parent until
    // the gate explodes and would otherwise not be found.
    return gate.explodeObjects->GetComponentsInChildren<eng::Rigidbody>(true);
  }
};

TEST_F(GateExplosion, WayIsBarredUntilTheGateExplodesAndThenOpen) {
  for (const char* kind : {"WayGate", "TargetGate", "StarGate", "EndGate"}) {
    // Every kind gets a new scene, or the gates of earlier kinds would stand in the same place.
    engine.NewScene("Island3", 3);
    GateSystem& gate = Level(kind);
    eng::Rigidbody& roller = Roller(6, 1.8f);
    // Unhindered, 2 s at 4 units a second would carry the roller from z = 6 to about 14, so
    // staying below 9.6 means that the gate held it.
    Push(roller, 2);
    EXPECT_LT(roller.position().z, 9.6f) << kind << " lets a body through while shut";

    gate.Explode(&gate);
    for (auto& collider : gate.colliders) EXPECT_FALSE(collider->enabled()) << kind;
    Run(3);  // the debris settles
    Push(roller, 2);
    EXPECT_GT(roller.position().z, 12) << kind << " still bars the way when open";
  }
}

TEST_F(GateExplosion, DebrisReplacesTheIntactGateAndScattersForwardOntoTheGround) {
  GateSystem& gate = Level("WayGate");
  EXPECT_TRUE(gate.normalObjects->activeSelf());
  EXPECT_FALSE(gate.explodeObjects->activeSelf());
  const std::vector<eng::Rigidbody*> debris = Debris(gate);
  ASSERT_GE(debris.size(), 8u);
  std::vector<Vec3> before;
  for (auto* body : debris) before.push_back(body->transform().position());

  gate.Explode(&gate);
  EXPECT_FALSE(gate.normalObjects->activeSelf());
  EXPECT_TRUE(gate.explodeObjects->activeSelf());
  EXPECT_TRUE(gate.effect->isPlaying());
  Run(3);

  std::set<int> spots;  // where the pieces came down, to a tenth of a unit
  for (size_t i = 0; i < debris.size(); ++i) {
    const Vec3 at = debris[i]->transform().position();
    EXPECT_GT(at.z, before[i].z + 0.3f) << debris[i]->name() << " was not thrown forward";
    EXPECT_GT(at.y, 0) << debris[i]->name() << " fell through the ground";
    EXPECT_LT(at.y, 1.5f) << debris[i]->name() << " did not come down";
    // Multiplying by ten and cutting off the fraction puts z = 12.34 into spot 123. With 8 pieces,
    // at least 5 different spots are needed below.
    spots.insert(static_cast<int>(at.z * 10));
  }
  EXPECT_GT(spots.size(), debris.size() / 2) << "the pieces moved as one";
}

TEST_F(GateExplosion, ThrowIsAlongTheGatesForward) {
  GateSystem& gate = Level("WayGate");
  // The gate is turned before the starting positions are read, because the debris turns with it.
  gate.transform().SetEulerAngles({0, 90, 0});  // forward is now +x
  const std::vector<eng::Rigidbody*> debris = Debris(gate);
  std::vector<Vec3> before;
  for (auto* body : debris) before.push_back(body->transform().position());
  gate.Explode(&gate);
  Run(2);
  for (size_t i = 0; i < debris.size(); ++i) {
    const Vec3 moved = debris[i]->transform().position() - before[i];
    EXPECT_GT(moved.x, 0.3f) << debris[i]->name();
    // Sideways drift is allowed, but it has to stay smaller than the movement along the gate's
    // forward.
    EXPECT_LT(std::abs(moved.z), moved.x) << debris[i]->name();
  }
}

TEST_F(GateExplosion, PlayerIsOfferedTheGateOnlyWhileItIsShut) {
  GateSystem& gate = Level("WayGate");
  eng::LoadSceneText(scene(), R"({"objects": [{"name": "Walker", "transform": {"position": [0, 0, 2]},
      "components": [{"type": "CapsuleCollider", "center": [0, 0.85, 0], "radius": 0.4, "height": 1.7},
                     {"type": "Rigidbody", "isKinematic": true}, {"type": "PlayerCollider"}]}]})",
                     "walker", *assets);
  eng::Rigidbody& walker = *scene().Find("Walker")->GetComponent<eng::Rigidbody>();
  auto walkTo = [&](float z) {
    // The body is kinematic, so it goes where it is told. The 12 frames after the move give
    // physics time to report entering or leaving the gate's area.
    walker.MovePosition({0, 0, z});
    Run(0.2f);
  };
  walkTo(8);
  ASSERT_EQ(heard.offered.size(), 1u);
  EXPECT_EQ(heard.offered.back(), std::make_pair(true, &gate));
  walkTo(2);
  ASSERT_EQ(heard.offered.size(), 2u);
  EXPECT_EQ(heard.offered.back(), std::make_pair(false, &gate));

  gate.Explode(&gate);
  walkTo(8);
  // Walks up to the open gate and on through it; neither step may add an offer or a withdrawal to
  // the two already heard.
  walkTo(12);
  EXPECT_EQ(heard.offered.size(), 2u);
}

}  // namespace
}  // namespace gates_test
