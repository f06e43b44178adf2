// Trees and station signs between the following camera and the player character fade,
// and come back once the character has moved out from behind them (island 1, a phone).
#include "game/camera/SeeThrough.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/player/Player.h"
#include "game/stations/Station.h"
#include "tests/support/IslandView.h"

namespace {

using eng::Vec3;

struct Island : test_support::IslandView {
  Island() : IslandView(test_support::kPhoneShapes[1], "Level1", false) {
    rig->speedLerper = rig->speed;  // past the opening fly-in
    rig->introTimer = 1;
  }
  eng::Transform& Player() { return scene().FindObjectOfType<PlayerSystem::Player>()->transform(); }
  void StandAt(Vec3 at, float seconds = 1.5f) {
    Player().SetPosition(at);
    for (int i = 0; i < seconds * 60; ++i) engine.Frame(1.0f / 60);
  }
};

// The least alpha among the object's meshes and texts, as drawn.
float Alpha(const eng::GameObject& object) {
  float alpha = 1;
  for (const auto* m : object.GetComponentsInChildren<eng::MeshRenderer>(true))
    alpha = std::min(alpha, m->material().GetColor("_BaseColor").a);
  for (const auto* t : object.GetComponentsInChildren<eng::TextLabel>(true)) alpha = std::min(alpha, t->color.a);
  return alpha;
}

TEST(SeeThrough, ATreeFadesWhileTheCharacterIsBehindItAndComesBack) {
  Island island;
  ASSERT_TRUE(island.Ready());
  const eng::GameObject& tree = *island.scene().Find("Tree3");
  const Vec3 root = tree.transform().position();
  struct Step {
    const char* where;
    Vec3 offset;
    bool faded;
  } steps[] = {
      {"just behind it", {0, 0, 1.5f}, true},
      {"beside it", {3, 0, 1.5f}, false},
      {"behind it again", {0.5f, 0, 2}, true},
      {"in front of it", {0, 0, -2}, false},
  };
  for (const Step& step : steps) {
    island.StandAt(root + step.offset);
    if (step.faded)
      EXPECT_LT(Alpha(tree), 0.5f) << step.where;
    else
      EXPECT_EQ(Alpha(tree), 1.0f) << step.where;
  }
}

TEST(SeeThrough, AStationsSignFadesWhileItCoversTheCharacterBehindTheStation) {
  Island island;
  ASSERT_TRUE(island.Ready());
  auto* station = island.scene().Find("Collecter")->GetComponent<game::Station>();
  const eng::GameObject& sign = *station->tipPanel;
  eng::Bounds block{};
  for (auto* box : station->gameObject().GetComponentsInChildren<eng::BoxCollider>())
    if (!box->isTrigger) block = box->bounds();
  const float x = block.center().x;
  island.StandAt({x, 0, block.max.z + 0.45f}, 3);  // the sign shows within a second or two
  EXPECT_LT(Alpha(sign), 0.5f) << "right behind the bin";
  island.StandAt(station->transform().position());
  EXPECT_EQ(Alpha(sign), 1.0f) << "on the pad";
}

}  // namespace
