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

// Heading for the pier from the path's side, aimed at its deck, the character slides off
// the rail's post and along it onto the deck, whichever side it comes from.
TEST_P(Blocks, HeadingForThePierFromAslantSlidesOffItsPostsOntoTheDeck) {
  struct Approach {
    float x, back;  // where the run starts, from the pier's mouth
  } approaches[] = {{2.4f, 1.6f}, {1.8f, 1.2f}, {1.5f, 0.9f}, {-2.4f, 1.6f}, {-1.6f, 1.0f}, {3.5f, 1.0f}, {1.3f, 1.5f}};
  const std::string level = GetParam();
  for (const Approach& a : approaches) {
    SCOPED_TRACE("from x " + std::to_string(a.x) + ", " + std::to_string(a.back) + " before the pier");
    Island island(level);
    eng::GameObject* pier = island.scene().Find("Pier");
    ASSERT_NE(pier, nullptr);
    const eng::Vec3 mouth = pier->transform().position();  // the rails' posts stand here
    const eng::Vec3 start = mouth + eng::Vec3(a.x, 0, -a.back);
    island.Player().SetPosition(start);
    island.Frame();
    island.Press(mouth + eng::Vec3(0, 0, 2.5f) - start);
    float deepest = -1e9f;
    for (int i = 0; i < 120; ++i) {
      island.Frame();
      const eng::Vec3 p = island.Player().position() - mouth;
      if (std::abs(p.x) < 1.2f) deepest = std::max(deepest, p.z);
    }
    island.Release();
    EXPECT_GT(deepest, 1.5f) << "held at the pier's mouth, at " << island.Player().position().x - mouth.x << ", "
                             << island.Player().position().z - mouth.z << " from it";
  }
}

INSTANTIATE_TEST_SUITE_P(Islands, Blocks,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                           "Level8", "Level9", "Level10"));

}  // namespace
