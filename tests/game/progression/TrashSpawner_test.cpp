// The trash disc around a star gate: its grid, the pieces laid and the gate's price.
#include "game/progression/TrashSpawner.h"

#include <algorithm>
#include <cmath>

#include "game/progression/GateSystem.h"
#include "tests/game/progression/BuildWorld.h"

namespace build_test {

// Test fixture that builds a disc and, where wanted, a gate before the spawner runs. A test either
// calls Begin() and looks at the pieces laid and the gate's price, or calls RandomPoints() itself
// and looks at the points alone.
struct Disc : BuildWorld {
  game::TrashSpawner* Spawner(Vec3 at, float radius, float space, bool withSample, game::GateSystem* gate) {
    GameObject* o = scene().CreateObject("TrashDisc");
    o->transform().SetPosition(at);
    auto* spawner = o->AddComponent<game::TrashSpawner>();
    spawner->radius = radius;
    spawner->space = space;
    if (withSample) spawner->sampleTrashes.emplace_back(assets->Prefab("prefabs/stations/Trash.json"));
    spawner->gateSystem = gate;
    return spawner;
  }
  game::GateSystem* Gate() {
    auto* gate = scene().CreateObject("StarGate")->AddComponent<game::GateSystem>();
    gate->starMode = true;
    // A price that no disc here would set, so a gate still at 50 was left alone and one at 9 was
    // priced by its disc.
    gate->price = 50;
    return gate;
  }
  // Counts the spawner's direct children, so each piece must be parented to it to be seen here.
  static int Laid(const game::TrashSpawner& s) { return static_cast<int>(s.transform().children().size()); }
};

TEST_F(Disc, TheDefaultDiscLaysNinePiecesAndPricesItsGate) {
  game::GateSystem* gate = Gate();
  game::TrashSpawner* spawner = Spawner({0, 0, 0}, 2, 1, true, gate);
  Begin();
  std::vector<Vec3> expected;
  // With radius 2 and space 1 the corner (1, 0, 1) is about 1.41 from the centre and belongs,
  // while (2, 0, 0) is exactly 2 away and does not. That leaves 3 by 3 points.
  for (int dz = -1; dz <= 1; ++dz)
    for (int dx = -1; dx <= 1; ++dx) expected.emplace_back(dx, 0, dz);
  ASSERT_EQ(spawner->Points().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_LT(glm::distance(spawner->Points()[i], expected[i]), 1e-4f) << "row by row, rising x: point " << i;
  EXPECT_EQ(Laid(*spawner), 9);
  EXPECT_EQ(gate->Price(), 9);
  for (eng::Transform* piece : spawner->transform().children()) {
    EXPECT_TRUE(piece->gameObject().CompareTag("Trash")) << "collectable trash";
    EXPECT_LT(glm::length(piece->position()), 2) << "nothing at the radius itself, such as (2, 0, 0)";
    EXPECT_NEAR(piece->eulerAngles().x, 0, 1e-3f);
  }
}

TEST_F(Disc, AnyDiscStaysInsideItsRadiusAtTheSpawnersHeight) {
  const struct {
    Vec3 at;
    float radius, space;
  } cases[] = {{{5, 1, -3}, 3.5f, 0.8f}, {{-2, 0, 7}, 1, 0.5f}, {{0, 0, 0}, 0.4f, 1}};
  for (const auto& c : cases) {
    game::TrashSpawner* spawner = Spawner(c.at, c.radius, c.space, true, nullptr);
    spawner->RandomPoints();
    ASSERT_FALSE(spawner->Points().empty()) << c.radius;
    // Inside the disc, nothing else: every grid point nearer than the radius is there.
    int inside = 0;
    // The count steps from two radii before the centre, so the centre itself need not be a grid
    // point. For radius 0.4 and space 1 the steps are -0.8, 0.2 and 1.2 on each axis, and only
    // (0.2, 0.2) lies inside, about 0.28 away.
    for (float z = c.at.z - 2 * c.radius; z <= c.at.z + c.radius + c.space; z += c.space)
      for (float x = c.at.x - 2 * c.radius; x <= c.at.x + c.radius + c.space; x += c.space)
        inside += std::hypot(x - c.at.x, z - c.at.z) < c.radius;
    EXPECT_EQ(static_cast<int>(spawner->Points().size()), inside) << c.radius;
    for (const Vec3& p : spawner->Points()) {
      EXPECT_LT(glm::distance(p, c.at), c.radius);
      EXPECT_FLOAT_EQ(p.y, c.at.y);
    }
    scene().Destroy(&spawner->gameObject());
  }
}

// A gate of the level that is not the disc's own keeps its price.
TEST_F(Disc, WithoutAGateItLaysAndPricesNothing) {
  // This gate is in the scene but never handed to the spawner, so a spawner that searched the
  // scene for one would change its price and fail here.
  game::GateSystem* other = Gate();
  game::TrashSpawner* spawner = Spawner({0, 0, 0}, 2, 1, true, nullptr);
  Begin();
  EXPECT_EQ(Laid(*spawner), 9);
  EXPECT_EQ(other->Price(), 50);
}

// Bad values refuse to lay, say which field, and leave the gate's own price.
TEST_F(Disc, BadDiscDataLaysNothingAndNamesTheField) {
  // The 500 by 0.01 disc has valid signs but would hold billions of points, and space is the field
  // blamed for it. NAN needs its own case because a test such as space <= 0 is false for it.
  const struct {
    float radius, space;
    bool sample;
    const char* field;
  } cases[] = {{2, 0, true, "space"},   {2, -1, true, "space"},         {0, 1, true, "radius"},
               {-3, 1, true, "radius"}, {2, 1, false, "sampleTrashes"}, {500, 0.01f, true, "space"},
               {2, NAN, true, "space"}};
  std::vector<std::pair<game::TrashSpawner*, game::GateSystem*>> made;
  for (const auto& c : cases) {
    game::GateSystem* gate = Gate();
    made.emplace_back(Spawner({0, 0, 0}, c.radius, c.space, c.sample, gate), gate);
  }
  Begin();
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(Laid(*made[i].first), 0) << cases[i].field << " case " << i;
    EXPECT_EQ(made[i].second->Price(), 50) << cases[i].field << " case " << i;
    EXPECT_TRUE(engine.log().Contains(
        "object \"TrashDisc\", field \"TrashSpawner." + std::string(cases[i].field) + "\"", eng::LogLevel::Error))
        << cases[i].field;
  }
}

}  // namespace build_test
