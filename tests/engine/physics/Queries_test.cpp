// Sphere overlaps and ray casts.
#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {

using Queries = PhysicsTest;

// Tags come back sorted, so the comparisons don't depend on the order the world reports colliders
// in. Repeats stay, so a collider reported twice would fail them.
std::vector<std::string> TagsOf(const std::vector<Collider*>& found) {
  std::vector<std::string> tags;
  for (Collider* c : found) tags.push_back(c->gameObject().tag());
  std::sort(tags.begin(), tags.end());
  return tags;
}

TEST_F(Queries, OverlapSphereWithAndWithoutTriggers) {
  Ground(0);
  // Sizes are full extents about the centre: the wall's near face is at x = 3 - 0.25 = 2.75, so a
  // probe at 2.8 is already inside it.
  StaticBox("Wall", Vec3(3, 1, 0), Vec3(0.5f, 2, 4), "Wall");
  // The probe at (0, 0.05, 1.6) is about 0.47 from this centre, within the two radii's 0.6.
  TriggerSphere("Coin", Vec3(0, 0.3f, 2), 0.5f, "Coin");
  // A probe just above the ground touches only the ground.
  EXPECT_EQ(TagsOf(world->OverlapSphere(Vec3(0, 0.05f, 0), 0.1f)), (std::vector<std::string>{"Ground"}));
  EXPECT_TRUE(world->OverlapSphere(Vec3(0, 0.2f, 0), 0.1f).empty()) << "nothing within 0.1";
  EXPECT_EQ(TagsOf(world->OverlapSphere(Vec3(2.8f, 0.05f, 0), 0.1f)), (std::vector<std::string>{"Ground", "Wall"}));
  EXPECT_EQ(TagsOf(world->OverlapSphere(Vec3(0, 0.05f, 1.6f), 0.1f)), (std::vector<std::string>{"Coin", "Ground"}));
  // The last argument set to false leaves triggers out, so the same probe loses the coin.
  EXPECT_EQ(TagsOf(world->OverlapSphere(Vec3(0, 0.05f, 1.6f), 0.1f, false)), (std::vector<std::string>{"Ground"}));
  // The buffer form fills what fits.
  Collider* buffer[1];
  // Two colliders match here, but the buffer has one slot: the result counts what was stored, not
  // what was found.
  EXPECT_EQ(world->OverlapSphere(Vec3(2.8f, 0.05f, 0), 0.1f, buffer), 1);
}

TEST_F(Queries, OverlapSphereMeetsEveryShapeExactly) {
  GameObject* box = StaticBox("Box", Vec3(0), Vec3(2));
  box->transform().SetRotation(Euler(0, 45, 0));  // corners at x = ±1.414
  GameObject* capsule = scene->CreateObject("Capsule");
  capsule->transform().SetPosition(Vec3(10, 0, 0));
  auto* cap = capsule->AddComponent<CapsuleCollider>();
  cap->direction = 0;  // along x: 2 long end to end, from 9 to 11
  struct Case {
    Vec3 at;
    float radius;
    // The box and the capsule are too far apart for one probe to meet both, so this is 0 or 1.
    size_t expected;
  } cases[] = {
      {Vec3(1.5f, 0, 0), 0.1f, 1},     // at the rotated corner
      {Vec3(1.0f, 0, 1.0f), 0.1f, 0},  // beside the rotated face, inside the unrotated box
      {Vec3(11.05f, 0, 0), 0.1f, 1},   // at the capsule's cap
      {Vec3(11.15f, 0, 0), 0.1f, 0},  {Vec3(10, 0.65f, 0), 0.1f, 0},  // above its middle
      {Vec3(10, 0.55f, 0), 0.1f, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(world->OverlapSphere(c.at, c.radius).size(), c.expected) << c.at.x << "," << c.at.y << "," << c.at.z;
}

TEST_F(Queries, QueriesSeeCollidersMovedOrResizedThisFrame) {
  GameObject* post = StaticBox("Post", Vec3(0), Vec3(1), "Post");
  EXPECT_EQ(world->OverlapSphere(Vec3(0), 0.1f).size(), 1u);
  // The move must show without a sync or a new frame, both where the post was and where it went.
  post->transform().SetPosition(Vec3(20, 0, 0));
  EXPECT_TRUE(world->OverlapSphere(Vec3(0), 0.1f).empty());
  EXPECT_EQ(world->OverlapSphere(Vec3(20, 0, 0), 0.1f).size(), 1u);
  // A change far from where a query already looked this frame shows from the next
  // frame, or at once after SyncTransforms.
  post->GetComponent<BoxCollider>()->size = Vec3(4);
  // Size 4 puts the face at x = 22, around the probe at 21.8; at the old size it was at 20.5, out
  // of reach.
  world->SyncTransforms();
  EXPECT_EQ(world->OverlapSphere(Vec3(21.8f, 0, 0), 0.1f).size(), 1u);
  post->transform().SetLocalScale(Vec3(0.1f));
  // Size 4 at scale 0.1 is 0.4 wide, so the face is now at 20.2. A frame of zero length is enough
  // to show it.
  engine.Frame(0);
  EXPECT_TRUE(world->OverlapSphere(Vec3(21.8f, 0, 0), 0.1f).empty());
}

TEST_F(Queries, RaycastFindsTheNearestSurface) {
  Ground(0);
  StaticBox("Near", Vec3(0, 1, 5), Vec3(2), "Near");
  StaticBox("Far", Vec3(0, 1, 10), Vec3(2), "Far");
  TriggerSphere("Zone", Vec3(0, 1, 2), 0.5f, "Zone");
  RaycastHit hit;
  // The direction has length 2, yet the distance is in world units: 2 - 0.5 = 1.5, not 0.75.
  ASSERT_TRUE(world->Raycast(Vec3(0, 1, 0), Vec3(0, 0, 2), 100, hit));
  EXPECT_EQ(hit.collider->gameObject().tag(), "Zone");
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
  // Without triggers the ray passes through the zone to the front face of the near box, at z = 5 -
  // 1 = 4.
  ASSERT_TRUE(world->Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), 100, hit, false));
  EXPECT_EQ(hit.collider->gameObject().tag(), "Near");
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  EXPECT_FALSE(world->Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), 3.9f, hit, false)) << "beyond maxDistance";
  // This form takes no maximum distance. At z = 20 the ray falls clear of the far box, which ends
  // at z = 11.
  ASSERT_TRUE(world->Raycast(Vec3(0, 10, 20), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->gameObject().tag(), "Ground");
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  EXPECT_FALSE(world->Raycast(Vec3(0, 1, 0), Vec3(0), 10, hit)) << "no direction";
}

TEST_F(Queries, RaycastHitsSpheresAndCapsulesFromAnySide) {
  GameObject* capsule = scene->CreateObject("Capsule");
  capsule->AddComponent<CapsuleCollider>();  // y from -1 to 1 end to end, radius 0.5
  RaycastHit hit;
  // At y = 0.2 the ray meets the straight part of the side, at x = -0.5, hence 5 - 0.5 = 4.5.
  ASSERT_TRUE(world->Raycast(Vec3(-5, 0.2f, 0), Vec3(1, 0, 0), 10, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  ASSERT_TRUE(world->Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f) << "the top cap";
  // A ray that starts inside a collider doesn't report the surface it leaves through.
  EXPECT_FALSE(world->Raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), 10, hit)) << "from inside";
}

}  // namespace physics_test
