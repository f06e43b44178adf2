// Trees, station signs, hint signs and gate labels between the following camera and the
// player character fade, and come back once the character has moved out from behind
// them (on a phone).
#include "game/camera/SeeThrough.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/guidance/Tutorial.h"
#include "game/player/Player.h"
#include "game/progression/CreateZone.h"
#include "game/progression/GateSystem.h"
#include "game/stations/LockStation.h"
#include "game/stations/Station.h"
#include "tests/support/IslandView.h"
#include "tests/support/WorldTextAudit.h"

namespace {

using eng::Vec3;

struct Island : test_support::IslandView {
  explicit Island(const char* level = "Level1") : IslandView(test_support::kPhoneShapes[1], level, false) {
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

// Hint signs, gate labels, pad names and the landmarks' signs too, on every island: with the character standing where
// the sign lies over it, the sign fades; with the character well aside, it is whole.
class Signs : public ::testing::TestWithParam<const char*> {};

TEST_P(Signs, HintSignsGateLabelsPadNamesAndZoneSignsFadeWhileTheyCoverTheCharacter) {
  Island island(GetParam());
  ASSERT_TRUE(island.Ready());
  std::vector<eng::GameObject*> signs;
  for (game::GateSystem* gate : island.scene().FindObjectsOfType<game::GateSystem>())
    if (gate->lable) signs.push_back(&gate->lable->gameObject());
  for (game::LockStation* pad : island.scene().FindObjectsOfType<game::LockStation>())
    if (pad->nameText) signs.push_back(&pad->nameText->gameObject());
  for (CreateSystem::CreateZone* zone : island.scene().FindObjectsOfType<CreateSystem::CreateZone>())
    if (eng::Transform* sign = zone->transform().Find("Sign")) signs.push_back(&sign->gameObject());
  for (TutorialSystem::Tutorial* hint : island.scene().FindObjectsOfType<TutorialSystem::Tutorial>())
    if (hint->gameObject().GetComponentInChildren<eng::TextLabel>()) signs.push_back(&hint->gameObject());
  int tried = 0;
  for (eng::GameObject* sign : signs) {
    if (!sign->activeInHierarchy()) continue;
    SCOPED_TRACE(test_support::PathOf(*sign));
    // Walk the character onto the line from the camera through the sign's texts, at its middle's height.
    const auto middle = [&] {
      Vec3 sum(0);
      const auto texts = sign->GetComponentsInChildren<eng::TextLabel>(true);
      for (const eng::TextLabel* t : texts) sum += t->transform().position();
      return sum / static_cast<float>(texts.size());
    };
    Vec3 at = middle();
    at.y = 0;
    for (int i = 0; i < 4; ++i) {
      island.StandAt(at, 0.5f);
      const Vec3 eye = island.camera->transform().position(), through = middle();
      const float t = (eye.y - 0.9f) / (eye.y - through.y);
      at = eye + (through - eye) * t;
      at.y = 0;
    }
    island.StandAt(at);
    const Vec3 stood = island.Player().position();
    if (glm::length(eng::Vec2(stood.x - at.x, stood.z - at.z)) > 0.3f) continue;  // no way there: it never covers
    ++tried;
    EXPECT_LT(Alpha(*sign), 0.5f) << "over the character";
    island.StandAt(at + Vec3(6, 0, -4));
    EXPECT_EQ(Alpha(*sign), 1.0f) << "with the character aside";
  }
  EXPECT_GT(tried, 0);
}

INSTANTIATE_TEST_SUITE_P(Islands, Signs,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                           "Level8", "Level9", "Level10"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
