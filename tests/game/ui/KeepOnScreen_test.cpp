// Signs near the side of a portrait screen slide in to be read whole, and back home
// when the camera comes round.
#include "game/ui/KeepOnScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/SceneLoader.h"
#include "game/ui/HudClearance.h"
#include "tests/support/GameModules.h"
#include "tests/support/IslandView.h"
#include "tests/support/WorldTextAudit.h"

namespace {

using eng::Vec3;

struct Signs : ::testing::Test {
  eng::Engine engine;
  std::unique_ptr<eng::AssetLibrary> assets;

  Signs() {
    test_support::InstallGameModules(engine);
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
    engine.screen().width = 1080;
    engine.screen().height = 1920;
  }
  eng::Scene& scene() { return engine.activeScene(); }
  void Frame() { engine.Frame(1.0f / 60, eng::InputFrame{}); }

  // A camera at the origin looking along +z and a station at `x`, 10 ahead, its sign
  // 1.6 either side of its centre: at 9:16 the view is about 3.25 either side there.
  eng::Transform& Station(float x) {
    eng::LoadSceneText(scene(),
                       R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "isMain": true}]},
        {"name": "Station", "transform": {"position": [)" +
                           std::to_string(x) + R"(, 0, 10]}, "children": [
          {"name": "Sign", "transform": {"position": [0, 1, 0]}, "components": [{"type": "KeepOnScreen"}]}]}]})",
                       "signs level", *assets);
    Frame();
    return scene().Find("Station/Sign")->transform();
  }
  // The sign's edges on screen, in pixels.
  std::pair<float, float> Edges(eng::Transform& sign) {
    const auto* cam = eng::MainCamera(engine);
    return {cam->WorldToScreenPoint(sign.position() - Vec3(1.6f, 0, 0)).x,
            cam->WorldToScreenPoint(sign.position() + Vec3(1.6f, 0, 0)).x};
  }
};

TEST_F(Signs, ASignCutAtEitherSideSlidesInWholeAndOneInViewStays) {
  const struct {
    float station;
    bool moves;
  } cases[] = {{-2.5f, true}, {0, false}, {1.0f, false}, {2.5f, true}, {3.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("station at x " + std::to_string(c.station));
    eng::Transform& sign = Station(c.station);
    const auto [left, right] = Edges(sign);
    EXPECT_GE(left, 1080 * 0.02f - 0.5f);
    EXPECT_LE(right, 1080 * 0.98f + 0.5f);
    EXPECT_NEAR(sign.position().y, 1, 1e-4f) << "only across";
    EXPECT_NEAR(sign.position().z, 10, 1e-4f);
    if (c.moves) {
      EXPECT_NEAR(c.station < 0 ? left : right, c.station < 0 ? 1080 * 0.02f : 1080 * 0.98f, 0.5f) << "just far enough";
    } else {
      EXPECT_NEAR(sign.position().x, c.station, 1e-4f);
    }
    EXPECT_EQ(sign.localPosition().z, 0) << "its place under the station is kept";
    scene().Destroy(scene().Find("Station"));
    scene().Destroy(scene().Find("Camera"));
    Frame();
  }
}

// Its station is out of view: pulled in, it would lie over the signs that are in view.
TEST_F(Signs, ASignWhoseMiddleIsOffTheScreenStaysPut) {
  for (float x : {-4.5f, 4.5f, 9.0f}) {
    eng::Transform& sign = Station(x);
    EXPECT_NEAR(sign.position().x, x, 1e-4f) << "station at x " << x;
    scene().Destroy(scene().Find("Station"));
    scene().Destroy(scene().Find("Camera"));
    Frame();
  }
}

TEST_F(Signs, GoesHomeAsTheCameraComesRound) {
  eng::Transform& sign = Station(2.5f);
  ASSERT_LT(sign.position().x, 2.4f);
  auto& camera = scene().Find("Camera")->transform();
  for (int i = 1; i <= 4; ++i) {
    camera.SetPosition({0.5f * i, 0, 0});
    Frame();
  }
  EXPECT_NEAR(sign.position().x, 2.5f, 1e-4f) << "in view from there";
  camera.SetPosition({0, 0, 0});
  Frame();
  EXPECT_LT(sign.position().x, 2.4f) << "and in again, without drifting";
  EXPECT_NEAR(Edges(sign).second, 1080 * 0.98f, 0.5f);
}

}  // namespace

// On every island, every sign, pad name, zone sign and counter brought to either side
// of a 390 x 844 screen (its middle just inside) slides in and is drawn whole, rather
// than hidden for being cut. The land's "+" buttons stay on their tiles.
class IslandSigns : public ::testing::TestWithParam<const char*> {};

TEST_P(IslandSigns, AtTheScreensSideSlideInAndStayDrawn) {
  test_support::IslandView view({1170, 2532, "390x844"}, GetParam());
  ASSERT_TRUE(view.Ready());
  const eng::Renderer* renderer = view.engine.Get<eng::Renderer>();
  const eng::Vec2 screen = view.camera->screenSize();
  int tried = 0;
  for (game::HudClearance* sign : view.scene().FindObjectsOfType<game::HudClearance>()) {
    const std::string path = test_support::PathOf(sign->gameObject());
    if (sign->clearOfButtons || path.starts_with("Player/")) continue;
    std::vector<eng::TextLabel*> texts;
    for (eng::TextLabel* t : sign->gameObject().GetComponentsInChildren<eng::TextLabel>(true))
      if (!t->text.empty()) texts.push_back(t);
    if (texts.empty() || sign->transform().lossyScale().x < 0.5f) continue;  // a tip folded away
    // Where it was placed, not where it may have slid to already.
    eng::Vec3 home = sign->transform().position();
    if (const auto* keep = sign->gameObject().GetComponentInParent<game::KeepOnScreen>()) {
      const eng::Transform* parent = keep->transform().parent();
      home += (parent ? parent->TransformPoint(keep->home) : keep->home) - keep->transform().position();
    }
    for (float side : {0.1f, 0.9f}) {
      SCOPED_TRACE(path + (side < 0.5f ? " at the left" : " at the right"));
      // The rig over the sign, then across until the sign's middle stands at `side`.
      view.rig->transform().SetPosition({home.x, 0, home.z - 4});
      for (int i = 0; i < 4; ++i) {
        view.engine.Frame(1.0f / 60);
        const eng::Vec3 right = view.camera->transform().right();
        const eng::Vec3 a = view.camera->WorldToScreenPoint(home), b = view.camera->WorldToScreenPoint(home + right);
        view.rig->transform().SetPosition(view.rig->transform().position() +
                                          right * ((a.x - side * screen.x) / (b.x - a.x)));
      }
      for (int i = 0; i < 3; ++i) view.engine.Frame(1.0f / 60);
      if (sign->transform().position().y < 0 || view.camera->WorldToScreenPoint(home).y < screen.y * 0.25f) continue;
      ++tried;
      bool behind = false;
      const eng::UiRect r = sign->ScreenRect(*view.camera, &behind);
      EXPECT_FALSE(sign->Covered()) << "hidden, at x " << r.min.x << " to " << r.max.x << ", y " << r.min.y << " to "
                                    << r.max.y;
      for (eng::TextLabel* t : texts)
        for (const eng::Mat4& quad : renderer->GlyphQuads(*t))
          for (float x : {-0.5f, 0.5f}) {
            const eng::Vec3 p = view.camera->WorldToScreenPoint(eng::Vec3(quad * eng::Vec4(x, 0, 0, 1)));
            EXPECT_TRUE(p.x >= 0 && p.x <= screen.x) << "\"" << t->text << "\" cut at x " << p.x;
          }
    }
  }
  EXPECT_GT(tried, 0);
}

INSTANTIATE_TEST_SUITE_P(Islands, IslandSigns,
                         ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                           "Level8", "Level9", "Level10"),
                         [](const auto& info) { return std::string(info.param); });
