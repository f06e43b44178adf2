// The shipped build level and its prefabs: what the build area needs to work is there,
// and the level's numbers fit together.
#include "engine/scene/SceneLoader.h"
#include "game/progression/GateSystem.h"
#include "game/progression/TrashSpawner.h"
#include "game/stations/BrickMachine.h"
#include "game/stations/Station.h"
#include "tests/game/progression/BuildWorld.h"

namespace build_test {

// Loads the real level but runs no frame, so a test sees the data as laid out until it runs one
// itself. The in-memory preferences are provided before loading, so the level starts from an empty
// store.
struct BuildLevel : ::testing::Test {
  eng::Engine engine;
  std::unique_ptr<eng::AssetLibrary> assets;
  BuildLevel() {
    test_support::InstallGameModules(engine);
    engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
    eng::LoadSceneFile(engine.activeScene(), "assets/scenes/Level4.json", *assets);
  }
  eng::Scene& scene() { return engine.activeScene(); }
};

TEST_F(BuildLevel, EveryZoneHasItsLandmarkScaffoldAndSignAndSinksOutOfSight) {
  auto* area = scene().FindObjectOfType<CreateManager>();
  ASSERT_NE(area, nullptr);
  const auto zones = scene().FindObjectsOfType<CreateZone>();
  ASSERT_GE(zones.size(), 2u);
  ASSERT_LE(zones.size(), 3u);
  int needed = 0;
  for (CreateZone* zone : zones) {
    SCOPED_TRACE(zone->name());
    EXPECT_TRUE(zone->CompareTag("Create"));
    // Asserted and not merely expected, since the lines below dereference the art.
    ASSERT_TRUE(zone->mainArt && zone->artHead && zone->needText);
    ASSERT_EQ(zone->woodsA.size(), 2u);
    ASSERT_EQ(zone->woodsB.size(), 2u);
    EXPECT_FALSE(zone->uiObjects.empty());
    // Takes the art's own y off, so the limits apply to the head above its base and not above the
    // world's zero.
    const float head = zone->Height() - zone->mainArt->position().y;
    EXPECT_GT(head, 3) << "a landmark worth building";
    EXPECT_LE(head, area->Height()) << "sunk by the area's height, its head ends below the ground";
    needed += zone->Need();
  }
  // Trash on the island, counting the disc's pieces, covers the bricks without waiting for regrowth.
  auto* disc = scene().FindObjectOfType<game::TrashSpawner>();
  ASSERT_NE(disc, nullptr);
  // No frame has run in this test, so the disc is told to work out its points here; the next test
  // runs a frame and reads them directly.
  disc->RandomPoints();
  const int loose = static_cast<int>(scene().FindGameObjectsWithTag("Trash").size());
  // Counts one piece of trash for each brick needed: 40 loose and 25 on the disc would cover zones
  // needing up to 65.
  EXPECT_GE(loose + static_cast<int>(disc->Points().size()), needed);
}

TEST_F(BuildLevel, TheDiscPricesTheStarGateAndTheEndGateWaitsForTheBuild) {
  // One frame lets the start-ups run, which is when the disc lays out its pieces and the gate gets
  // its price.
  engine.Frame(1.0f / 60);
  auto* disc = scene().FindObjectOfType<game::TrashSpawner>();
  ASSERT_NE(disc, nullptr);
  ASSERT_TRUE(disc->gateSystem);
  EXPECT_TRUE(disc->gateSystem->StarMode());
  EXPECT_EQ(disc->gateSystem->Price(), static_cast<int>(disc->Points().size()));
  // Price, points and children must agree, so each point has one object under the disc.
  EXPECT_EQ(disc->gateSystem->Price(), static_cast<int>(disc->transform().children().size()));
  int endGates = 0;
  // EndMode is a bool added as 0 or 1, so the sum is the number of end gates.
  for (auto* gate : scene().FindObjectsOfType<game::GateSystem>()) endGates += gate->EndMode();
  EXPECT_EQ(endGates, 1);
  auto* machine = scene().FindObjectOfType<game::BrickMachine>();
  ASSERT_NE(machine, nullptr);
  ASSERT_EQ(machine->brickPoints.size(), 2u);
  EXPECT_TRUE(machine->brickPoints[0] && machine->brickPoints[1] && machine->brickSample && machine->brickCreatePos);
  EXPECT_TRUE(machine->CompareTag("BrickMachine"));
  // Checked last, so that warnings from loading and from the first frame both count.
  EXPECT_FALSE(engine.log().Contains("", eng::LogLevel::Warning)) << "the level warns about nothing";
}

}  // namespace build_test
