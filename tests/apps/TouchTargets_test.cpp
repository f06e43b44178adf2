// Every control a thumb must hit is at least 44 x 44 CSS px on a phone, on every island,
// with every panel open, at the four screen shapes: measured from the interface's own
// rectangles and, for buttons in the world (the land grid's sides), from the screen
// circle of the collider the tap is tested against. A world button the player can see
// never sits on the HUD's title band or on one of its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/tidyisles/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/player/Player.h"
#include "game/progression/Land.h"
#include "game/progression/LandCreator.h"
#include "game/progression/LandParts.h"
#include "game/progression/MouseClick.h"
#include "game/ui/HudClearance.h"
#include "game/ui/UiManager.h"

namespace {

constexpr float kLeast = 44;  // CSS px, the smallest target a thumb hits surely

// Screens in CSS px: a pixel here is a CSS px on the phone, whatever its pixel ratio.
struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {{"9:16", 360, 640}, {"9:19.5", 360, 780}, {"3:4", 768, 1024}, {"390x844", 390, 844}};

std::unique_ptr<eng::Engine> Island(int level, const Shape& shape) {
  tidy::GameConfig config;
  config.assetsDir = std::filesystem::path(TIDY_SOURCE_DIR) / "assets";
  config.platform.name = "headless";
  config.screen.width = shape.width;
  config.screen.height = shape.height;
  auto engine = tidy::MakeGameEngine(config);
  tidy::LoadSceneFileNow(*engine, config.assetsDir / "scenes" / ("Level" + std::to_string(level) + ".json"));
  engine->Frame(1.0f / 60);
  return engine;
}

// Every panel at once: the upgrade, idle, unlock, gate and success panels, the settings
// and its confirmation.
void OpenEverything(eng::GameObject& object) {
  object.SetActive(true);
  for (eng::Transform* child : object.transform().children()) OpenEverything(child->gameObject());
}

class TouchTargets : public ::testing::TestWithParam<int> {};

TEST_P(TouchTargets, EveryHudButtonIsAtLeast44CssPx) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    auto engine = Island(GetParam(), shape);
    auto* hud = engine->activeScene().FindObjectOfType<game::UiManager>();
    ASSERT_NE(hud, nullptr);
    OpenEverything(hud->gameObject());
    engine->Frame(1.0f / 60);
    int buttons = 0;
    for (const eng::Button* button : hud->gameObject().GetComponentsInChildren<eng::Button>()) {
      const eng::Vec2 size = button->GetComponent<eng::RectTransform>()->pixelRect().size();
      EXPECT_GE(std::min(size.x, size.y), kLeast) << button->gameObject().name() << " " << size.x << "x" << size.y;
      ++buttons;
    }
    EXPECT_GE(buttons, 15) << "every panel's buttons were measured";
  }
}

// The desktop program has no "turn upright" pause of its own: a wide window is how a
// desktop is used, so the game lays out for it and plays on. The buttons on show, at
// rest and the dock's at a station (the top bar slides away there), are whole on the
// screen and large enough for a mouse or a touch screen.
TEST_P(TouchTargets, AWideDesktopWindowShowsTheWholeHudAndPlaysOn) {
  for (const Shape& shape : {Shape{"16:9", 1280, 720}, Shape{"21:9", 1680, 720}}) {
    SCOPED_TRACE(shape.name);
    auto engine = Island(GetParam(), shape);
    auto* hud = engine->activeScene().FindObjectOfType<game::UiManager>();
    ASSERT_NE(hud, nullptr);
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    for (const bool atStation : {false, true}) {
      SCOPED_TRACE(atStation ? "at the upgrade station" : "at rest");
      const double before = engine->time().time;
      hud->ShowUpgradePanel(atStation);
      for (int f = 0; f < 60; ++f) engine->Frame(1.0f / 60);
      EXPECT_NEAR(engine->time().time - before, 1.0, 0.01) << "the game plays on";
      int shown = 0;
      eng::GameObject& panel = atStation ? *engine->activeScene().Find("Hud/Safe/Dock") : hud->gameObject();
      for (const eng::Button* button : panel.GetComponentsInChildren<eng::Button>()) {
        if (!button->gameObject().activeInHierarchy()) continue;
        ++shown;
        const auto rect = button->GetComponent<eng::RectTransform>()->pixelRect();
        const std::string name = button->gameObject().name();
        EXPECT_GE(std::min(rect.size().x, rect.size().y), kLeast) << name;
        EXPECT_TRUE(rect.min.x >= 0 && rect.min.y >= 0 && rect.max.x <= w && rect.max.y <= h)
            << name << " leaves the screen: " << rect.min.x << "," << rect.min.y << " to " << rect.max.x << ","
            << rect.max.y;
      }
      EXPECT_GE(shown, 3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Islands, TouchTargets, ::testing::Range(1, 11),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// The land grid's sides, seen from where a player stands to tap them: south of each side
// of the first tile, as the camera settles.
TEST(WorldTouchTargets, EveryLandSideThePlayerSeesIsAtLeast44CssPxAndClearOfTheHud) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    auto engine = Island(9, shape);
    eng::Scene& scene = engine->activeScene();
    auto* creator = scene.FindObjectOfType<LandSystem::LandCreator>();
    auto* player = scene.FindObjectOfType<PlayerSystem::Player>();
    auto* hud = scene.FindObjectOfType<game::UiManager>();
    ASSERT_TRUE(creator && player && hud);
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    int seen = 0;
    std::vector<eng::Vec3> stands{player->transform().position()};
    for (const auto& part : creator->AllLands().front()->AllParts())
      stands.push_back(part->RestPosition() + eng::Vec3(0, 0, -4));
    for (const eng::Vec3 stand : stands) {
      player->transform().SetPosition(stand);
      for (int f = 0; f < 120; ++f) engine->Frame(1.0f / 60);
      const eng::Camera& camera = *eng::MainCamera(*engine);
      for (const LandSystem::MouseClick* click : scene.FindObjectsOfType<LandSystem::MouseClick>()) {
        if (!click->myRenderer || !click->myRenderer->isActiveAndEnabled()) continue;  // not drawn, not tappable
        const auto* sphere = click->GetComponent<eng::SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        const eng::Vec3 centre = click->transform().TransformPoint(sphere->center);
        const eng::Vec3 at = camera.WorldToScreenPoint(centre);
        if (at.z <= 0 || at.x < 0 || at.x > w || at.y < 0 || at.y > h) continue;  // off screen
        const float radius = sphere->radius * click->transform().lossyScale().x;
        const eng::Vec3 edge = camera.WorldToScreenPoint(centre + camera.transform().right() * radius);
        const float r = glm::length(eng::Vec2(edge.x - at.x, edge.y - at.y));
        const std::string where =
            click->gameObject().transform().parent()->gameObject().name() + " seen from z " + std::to_string(stand.z);
        EXPECT_GE(2 * r, kLeast) << where;
        EXPECT_GE(at.y - r, game::HudClearance::BandBottom(*hud)) << where << ": under the HUD's band";
        EXPECT_FALSE(game::HudClearance::OnAButton(*hud, {at.x - r, at.y - r}, {at.x + r, at.y + r}))
            << where << ": on a HUD button";
        ++seen;
      }
    }
    EXPECT_GE(seen, 4) << "the sides were seen";
  }
}

}  // namespace
