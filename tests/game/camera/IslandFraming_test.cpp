// What the following camera frames on a phone, on every island: land (not empty sea) at
// the bottom of the screen with the player well inside it, and at each station a
// close-up that shows the station's block and its board whole, below the HUD's band.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraFollow.h"
#include "game/core/EventManager.h"
#include "game/player/Player.h"
#include "game/stations/Station.h"
#include "game/ui/HudClearance.h"
#include "tests/support/IslandView.h"

namespace {

using eng::Vec3;
using Quillfern::Managers::EventManager;

// The phone shapes, and a 390x844 phone at three device pixels per point.
std::vector<test_support::Shape> Shapes() {
  std::vector<test_support::Shape> shapes(std::begin(test_support::kPhoneShapes), std::end(test_support::kPhoneShapes));
  shapes.push_back({1170, 2532, "390x844"});
  return shapes;
}

struct Following : test_support::IslandView {
  Following(const test_support::Shape& shape, const std::string& level) : IslandView(shape, level, false) {}
  eng::Transform& Player() { return scene().FindObjectOfType<PlayerSystem::Player>()->transform(); }
  void Run(float seconds) {
    for (int i = 0; i < seconds * 60; ++i) engine.Frame(1.0f / 60);
  }
  // The rig follows again, from right above the player, past the opening fly-in.
  void Follow() {
    rig->speedLerper = rig->speed;
    rig->introTimer = 1;
    rig->transform().SetPosition(Player().position());
  }
  // The ground point seen at a row of the screen (0 top, 1 bottom), on the screen's middle.
  Vec3 GroundAt(float row) const {
    const eng::Vec2 s = camera->screenSize();
    const eng::Ray ray = camera->ScreenPointToRay({s.x * 0.5f, s.y * row});
    return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  }
  float Row(Vec3 world) const { return camera->WorldToViewportPoint(world).y; }
};

// The south edge of the island's ground, where the beach and then the sea begin.
float NearShore(eng::Scene& scene) {
  float shore = 1e9f;
  for (eng::GameObject* ground : scene.FindGameObjectsWithTag("Ground"))
    for (auto* box : ground->GetComponentsInChildren<eng::BoxCollider>()) shore = std::min(shore, box->bounds().min.z);
  return shore;
}

class Framing : public ::testing::TestWithParam<const char*> {};

TEST_P(Framing, TheScreensBottomShowsLandWithThePlayerWellAboveIt) {
  constexpr float kBeach = 1.2f;  // every island's sand reaches this far past its ground
  for (const test_support::Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    Following view(shape, GetParam());
    ASSERT_TRUE(view.Ready());
    const float shore = NearShore(view.scene());
    const Vec3 start = view.Player().position();
    view.Follow();
    // Where the island starts, then along its south shore.
    struct Spot {
      const char* name;
      Vec3 at;
      bool landBelow;  // far enough from the shore that no sea need show
    } spots[] = {{"the start", start, true},
                 {"3 units up the west shore", {-8, 0, shore + 3}, true},
                 {"3 units up the east shore", {8, 0, shore + 3}, true},
                 {"on the shore's edge", {0, 0, shore + 0.5f}, false}};
    for (const Spot& spot : spots) {
      SCOPED_TRACE(spot.name);
      view.Player().SetPosition(spot.at);
      view.Run(2);
      const float row = view.Row(view.Player().position());
      EXPECT_LT(row, 0.82f) << "the player's feet are at the screen's bottom";
      EXPECT_GT(row, 0.5f) << "the player stands above the middle, with little ground ahead";
      // At most a thin strip of sea, on the tallest phones.
      if (spot.landBelow) {
        EXPECT_GE(view.GroundAt(0.95f).z, shore - kBeach)
            << "the screen's bottom shows sea " << shore - kBeach - view.GroundAt(0.95f).z << " units past the beach";
      }
    }
  }
}

// The station's block and its board, as world points the close-up must show.
std::vector<Vec3> StationOutline(const game::Station& station) {
  std::vector<Vec3> points;
  for (auto* box : station.gameObject().GetComponentsInChildren<eng::BoxCollider>()) {
    if (box->isTrigger) continue;
    const eng::Bounds b = box->bounds();
    for (float x : {b.min.x, b.max.x})
      for (float y : {b.min.y, b.max.y})
        for (float z : {b.min.z, b.max.z}) points.push_back({x, y, z});
    break;
  }
  if (station.tipPanel) {
    // The board's card and the stripe under it, as drawn.
    const eng::Transform& board = station.tipPanel->transform();
    const auto* card = station.tipPanel->GetComponent<game::HudClearance>();
    const eng::Vec2 half = card ? card->halfSize : eng::Vec2(1.6f, 0.45f);
    for (float x : {-half.x, half.x})
      for (float y : {half.y, -half.y - 0.11f}) points.push_back(board.TransformPoint({x, y, 0}));
  }
  return points;
}

TEST_P(Framing, AStationsCloseUpShowsItsBlockAndBoardWholeBelowTheHud) {
  for (const test_support::Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    Following view(shape, GetParam());
    ASSERT_TRUE(view.Ready());
    const float band = test_support::HudBandBottom(view.scene()) / shape.height;
    view.Follow();
    int stations = 0;
    for (game::Station* station : view.scene().FindObjectsOfType<game::Station>()) {
      if (!station->gameObject().activeInHierarchy()) continue;
      ++stations;
      // Wherever on the pad the player stops.
      for (Vec3 onPad : {Vec3(0, 0, 0), Vec3(0, 0, -1.8f), Vec3(0, 0, 1.5f), Vec3(-1.8f, 0, 0), Vec3(1.8f, 0, 0)}) {
        SCOPED_TRACE(station->name() + " with the player at " + std::to_string(onPad.x) + ", " +
                     std::to_string(onPad.z));
        view.Player().SetPosition(station->transform().position() + onPad);
        EventManager::OnStationPosition(view.Player().position(), true, station);
        view.Run(3);
        for (Vec3 p : StationOutline(*station)) {
          const Vec3 v = view.camera->WorldToViewportPoint(p);
          EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= band && v.y <= 1 && v.z > 0)
              << "point " << p.x << ", " << p.y << ", " << p.z << " seen at " << v.x << ", " << v.y
              << " (the band ends at " << band << ")";
        }
        EventManager::OnStationPosition(view.Player().position(), false, station);
        view.Run(0.5f);
      }
    }
    EXPECT_GT(stations, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Islands, Framing,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                           "Level8", "Level9", "Level10"));

}  // namespace
