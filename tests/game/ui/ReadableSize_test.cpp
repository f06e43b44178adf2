// World signs grow until their capitals read at the least size on the screen, never
// shrink below their own size, stop at their largest, and keep any animation of their
// scale.
#include "game/ui/ReadableSize.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/GameModules.h"

namespace {

using eng::Vec3;

// Sets the sign's scale every frame before the sign lays itself out, as a tip's opening does.
struct Squash : eng::Component {
  float scale = 0.5f;
  void Update() override { transform().SetLocalScale(Vec3(scale)); }
};

struct Readable : ::testing::Test {
  eng::Engine engine;
  std::unique_ptr<eng::AssetLibrary> assets;

  Readable() {
    test_support::InstallGameModules(engine);
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
    engine.screen().width = 1080;
    engine.screen().height = 1920;
  }
  void Frame() { engine.Frame(1.0f / 60, eng::InputFrame{}); }

  // A camera at the origin looking along +z and a sign `distance` ahead; with `player`,
  // the player stands that far to the sign's side.
  eng::Transform& Sign(float distance, float player = -1) {
    engine.NewScene();
    const std::string who = player < 0 ? ""
                                       : R"({"name": "Player", "tag": "Player", "transform": {"position": [)" +
                                             std::to_string(player) + ", 0, " + std::to_string(distance) + "]}},";
    eng::LoadSceneText(engine.activeScene(),
                       R"({"objects": [)" + who + R"(
        {"name": "Camera", "components": [{"type": "Camera", "isMain": true}]},
        {"name": "Sign", "transform": {"position": [0, 0, )" +
                           std::to_string(distance) + R"(]},
         "components": [{"type": "ReadableSize"}],
         "children": [{"name": "Text", "components": [{"type": "TextLabel", "text": "Upgrades", "size": 0.42}]}]}]})",
                       "sign level", *assets);
    Frame();
    return engine.activeScene().Find("Sign")->transform();
  }
  // A capital's height on the screen, in pixels.
  float CapPixels(const eng::Transform& sign) {
    const auto* cam = eng::MainCamera(engine);
    const float cap = 0.42f * engine.Get<eng::Renderer>()->font()->CapShare() * sign.lossyScale().y;
    return cam->WorldToScreenPoint(sign.position()).y - cam->WorldToScreenPoint(sign.position() + Vec3(0, cap, 0)).y;
  }
};

TEST_F(Readable, GrowsToTheLeastSizeNeverBelowItsOwnAndNoFurtherThanItsLargest) {
  struct Case {
    float distance;
    float scale;  // 0: whatever makes the least size
  };
  for (const Case& c : {Case{4, 1}, Case{15, 0}, Case{30, 0}, Case{400, 4}}) {
    SCOPED_TRACE("a sign " + std::to_string(c.distance) + " ahead");
    eng::Transform& sign = Sign(c.distance);
    Frame();  // settled
    if (c.scale > 0) {
      EXPECT_FLOAT_EQ(sign.localScale().x, c.scale);
    } else {
      EXPECT_GT(sign.localScale().x, 1.05f);
      EXPECT_NEAR(CapPixels(sign), game::ReadableSize::kLeastCapHeight, 0.5f);
    }
  }
  EXPECT_GT(CapPixels(Sign(4)), game::ReadableSize::kLeastCapHeight) << "near, it reads as laid out";
}

// Near the player a sign reads at the least size; far off at the smaller far one, never
// at a size too small to read.
TEST_F(Readable, TakesItsFullGrowthAsThePlayerComesNearAndKeepsReadableFarOff) {
  const float full = Sign(30).localScale().x;
  ASSERT_GT(full, 1.5f);
  struct Case {
    float player;  // to the side of the sign; it reads at full size within 6, eases off over 4 more
    float scale;   // down to the far least size, three quarters of the near one
  };
  for (const Case& c :
       {Case{0, full}, Case{5.5f, full}, Case{8, full * 0.875f}, Case{10, full * 0.75f}, Case{25, full * 0.75f}}) {
    eng::Transform& sign = Sign(30, c.player);
    Frame();
    EXPECT_NEAR(sign.localScale().x, c.scale, 1e-3f) << "the player " << c.player << " off";
  }
}

TEST_F(Readable, MultipliesTheScaleAnAnimationGivesIt) {
  eng::Transform& sign = Sign(15);
  Frame();
  const float alone = sign.localScale().x;
  auto* squash = sign.gameObject().AddComponent<Squash>();
  Frame();
  Frame();
  EXPECT_NEAR(CapPixels(sign), game::ReadableSize::kLeastCapHeight, 0.5f) << "half the size, twice the growth";
  EXPECT_NEAR(sign.localScale().x, alone, 1e-3f);
  squash->scale = 0.001f;
  Frame();
  EXPECT_NEAR(sign.localScale().x, 0.004f, 1e-5f) << "a sign shrinking away grows by its largest factor only";
  squash->SetEnabled(false);
  sign.SetLocalScale(Vec3(1));
  Frame();
  EXPECT_NEAR(sign.localScale().x, alone, 1e-3f) << "back to its own size, grown as before";
}

}  // namespace
