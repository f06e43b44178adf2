// Running into a station's block from behind, on every island: the character slides
// round the block and comes out on the station's side, instead of sticking to its back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "game/player/Player.h"
#include "game/stations/Station.h"
#include "tests/support/IslandView.h"

namespace {

struct Island : test_support::IslandView {
  eng::PointerState pointer;
  explicit Island(const std::string& level) : IslandView(test_support::kPhoneShapes[0], level) {}
  void Frame() {
    eng::InputFrame input;
    input.pointer = pointer;
    engine.Frame(1.0f / 60, input);
    pointer.down = pointer.up = false;
  }
  // Drags towards a ground direction (the camera looks along +z, so +z is screen up).
  void Press(eng::Vec3 heading) {
    pointer = {true, false, true, {540, 1200}};
    Frame();
    pointer.position = eng::Vec2(540, 1200) + 120.0f * glm::normalize(eng::Vec2(heading.x, -heading.z));
  }
  void Release() {
    pointer.up = true;
    pointer.held = false;
    Frame();
  }
  eng::Transform& Player() { return scene().FindObjectOfType<PlayerSystem::Player>()->transform(); }
};

// The solid block a station stands behind its pad (bin, pedestal, machine, furnace).
const eng::BoxCollider* Block(const game::Station& station) {
  for (auto* box : station.gameObject().GetComponentsInChildren<eng::BoxCollider>())
    if (!box->isTrigger) return box;
  return nullptr;
}

class Blocks : public ::testing::TestWithParam<const char*> {};

TEST_P(Blocks, RunningIntoAStationFromBehindSlidesRoundIt) {
  struct Approach {
    float offset;  // across the block, from its middle
    float slant;   // of the heading, from straight at the pad
  } approaches[] = {{0, 0}, {0.1f, 0}, {-0.3f, 0.03f}, {0.2f, -0.05f}};
  const std::string level = GetParam();
  Island probe(level);
  ASSERT_TRUE(probe.Ready());
  int blocks = 0;
  for (game::Station* s : probe.scene().FindObjectsOfType<game::Station>()) {
    if (!s->gameObject().activeInHierarchy() || !Block(*s)) continue;
    ++blocks;
    const std::string path = s->name();
    for (const Approach& a : approaches) {
      SCOPED_TRACE(path + " from " + std::to_string(a.offset) + " slanted " + std::to_string(a.slant));
      Island island(level);
      const eng::Bounds box = Block(*island.scene().Find(path)->GetComponent<game::Station>())->bounds();
      island.Player().SetPosition({box.center().x + a.offset, 0, box.max.z + 1.0f});
      island.Frame();
      island.Press({a.slant, 0, -1});
      float front = 1e9f;
      for (int i = 0; i < 60; ++i) {
        island.Frame();
        front = std::min(front, island.Player().position().z);
      }
      island.Release();
      EXPECT_LT(front, box.min.z) << "stuck behind the block at z " << front << ", its back at " << box.max.z;
    }
  }
  EXPECT_GT(blocks, 0);
}

INSTANTIATE_TEST_SUITE_P(Islands, Blocks,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                           "Level8", "Level9", "Level10"));

}  // namespace
