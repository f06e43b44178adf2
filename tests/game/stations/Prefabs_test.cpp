// The station, pad and token prefabs carry what the code looks for: tags, trigger
// volumes on their own objects, and every point a station hands out.
#include "engine/physics/Collider.h"
#include "game/pieces/Utilities.h"
#include "game/stations/LockStation.h"
#include "game/stations/Station.h"
#include "tests/game/stations/StationsWorld.h"

namespace stations_test {

using game::StationMode;

using Prefabs = StationsWorld;

// The object's own volume is a trigger; no solid part counts as the tagged object.
void ExpectTaggedVolume(GameObject& root, const std::string& tag) {
  EXPECT_EQ(root.tag(), tag) << root.name();
  auto* volume = root.GetComponent<eng::Collider>();
  // ASSERT here ends only this helper, not the test that called it, so the caller goes on with its
  // own checks.
  ASSERT_NE(volume, nullptr) << root.name();
  EXPECT_TRUE(volume->isTrigger) << root.name();
  for (auto* part : root.GetComponentsInChildren<eng::Collider>()) {
    // The search includes the root itself, whose tag is meant to match.
    if (&part->gameObject() == &root) continue;
    EXPECT_NE(part->gameObject().tag(), tag) << part->name();
  }
}

// All prefabs go through the same checks, one at a time at the origin. The ASSERT lines guard
// pointers that later lines dereference, so a missing part ends the whole test at that prefab
// instead of crashing it.
TEST_F(Prefabs, EveryStationKindHasItsVolumeItsPointsAndItsTip) {
  struct Case {
    const char* prefab;
    StationMode mode;
  } cases[] = {{"Collecter", StationMode::Collecter},
               {"Shop", StationMode::Shop},
               {"Upgrade", StationMode::Upgrade},
               {"Idle", StationMode::Idle},
               {"TrashToBrick", StationMode::TrashToBrick}};
  for (const Case& c : cases) {
    GameObject* object = Place(c.prefab, {0, 0, 0});
    auto* station = object->GetComponent<game::Station>();
    ASSERT_NE(station, nullptr) << c.prefab;
    EXPECT_EQ(station->StationMode(), c.mode) << c.prefab;
    ExpectTaggedVolume(*object, "Station");
    // Checked before the rectangle test below, which dereferences the start and end points.
    ASSERT_TRUE(station->DrillPos() && station->StartPoint() && station->EndPoint() && station->AiPos()) << c.prefab;
    ASSERT_TRUE(station->tipPanel) << c.prefab;
    EXPECT_TRUE(station->recievePos) << c.prefab;
    EXPECT_FALSE(station->unlockCurve.Empty()) << c.prefab;
    EXPECT_FALSE(station->tipCurve.Empty()) << c.prefab;
    EXPECT_FALSE(station->UnlockTitle().empty()) << c.prefab;
    // The corner points are compared with the station's own position, so moving either one in the
    // prefab can leave the station outside its working area.
    EXPECT_TRUE(
        game::Utilities::InsideRectangle(station->transform(), *station->StartPoint(), *station->EndPoint(), c.prefab))
        << c.prefab << ": the working rectangle surrounds the station";
    // The curve's value at time 1 is where the unlock movement stops; anything but 0 would leave
    // the station above or below its place.
    EXPECT_FLOAT_EQ(station->unlockCurve.Evaluate(1), 0) << c.prefab << " ends on the ground";
    scene().Destroy(object);
    // A frame passes before the next prefab takes the same spot, so two stations do not overlap
    // there while the loop goes on.
    Run(kFrame);
  }
}

TEST_F(Prefabs, PadsAndTokensCarryTheirTagsAndVolumes) {
  GameObject* pad = Place("LockStation", {0, 0, 0});
  ASSERT_NE(pad->GetComponent<game::LockStation>(), nullptr);
  EXPECT_TRUE(pad->GetComponent<game::LockStation>()->nameText);
  EXPECT_TRUE(pad->GetComponent<eng::Collider>()->isTrigger);
  // Each name serves twice, as the prefab's file name and as the tag its root must carry, so
  // renaming one without the other fails here.
  for (const char* token : {"Coin", "Trash"}) {
    GameObject* copy = Place(token, {0, 0, 10});
    ExpectTaggedVolume(*copy, token);
    // A prefab saved at another size would come back from its first regrowth with a different size
    // than it started with.
    EXPECT_EQ(copy->transform().localScale(), Vec3(1)) << token << ": regrowth ends at scale 1";
  }
}

}  // namespace stations_test
