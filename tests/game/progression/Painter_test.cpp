// The test bench's controls, in the bench scene the assets ship.
#include "game/progression/Painter.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/support/GameModules.h"

namespace {

// Drives the bench scene from the outside and checks what its Painter does to the scene. The
// fixture loads the scene and runs one frame of 0.02 s, so each test starts with that time already
// counted. From there a test moves a control or calls a method, steps frames by hand and reads the
// ground, the readout or the resetter object.
struct Bench : ::testing::Test {
  eng::Engine engine;
  std::unique_ptr<eng::AssetLibrary> assets;
  game::Painter* painter = nullptr;
  Bench() {
    test_support::InstallGameModules(engine);
    assets = std::make_unique<eng::AssetLibrary>(engine, "assets");
    // The order matters: Startup sits at index 0, the scene that ResetScene() is expected to
    // return to.
    engine.SetSceneList({{"Startup", "scenes/Startup.json"}, {"Bench", "scenes/PainterBench.json"}});
    eng::LoadSceneFile(engine.activeScene(), "assets/scenes/PainterBench.json", *assets);
    painter = engine.activeScene().Find("Bench")->GetComponent<game::Painter>();
    engine.Frame(1.0f / 50);
  }
  float GroundHeight() { return painter->ground->transform().position().y; }
};

}  // namespace

TEST_F(Bench, TheSliderRaisesAndLowersTheGroundAroundItsRestingHeight) {
  // The bench's multiplier is 2: the ground moves a unit each way.
  struct Case {
    float value;
    float height;
  };
  const eng::Vec3 before = painter->ground->transform().position();
  // The resting height is 0.4 and the slider's middle is neutral: 0.25 gives 0.4 + (0.25 - 0.5) *
  // 2 = -0.1. Coming after 1, that last case also shows that heights do not add up.
  for (const Case c : {Case{0, -0.6f}, Case{0.5f, 0.4f}, Case{1, 1.4f}, Case{0.25f, -0.1f}}) {
    painter->slider->SetValue(c.value);
    engine.Frame(1.0f / 50);
    EXPECT_NEAR(GroundHeight(), c.height, 1e-5f) << "slider at " << c.value;
    EXPECT_EQ(painter->ground->transform().position().x, before.x);
    EXPECT_EQ(painter->ground->transform().position().z, before.z);
  }
}

TEST_F(Bench, TheReadoutShowsTheFrameRateAfterEachDelay) {
  EXPECT_EQ(engine.time().targetFrameRate, 60);
  painter->fpsDisplay->SetText("");
  engine.Frame(1.0f / 50);
  EXPECT_EQ(painter->fpsDisplay->text, "") << "0.04 s: before the 0.2 s delay";
  // Nine more frames bring the total to 11 * 0.02 = 0.22 s, just past the delay. The timer below
  // 0.2 then shows that it started again.
  for (int i = 0; i < 9; ++i) engine.Frame(1.0f / 50);
  EXPECT_EQ(painter->fpsDisplay->text, "50");
  EXPECT_LT(painter->timer, 0.2f);
}

TEST_F(Bench, ResetAllFlashesTheResetterAndResetSceneGoesBackToTheFirstScene) {
  EXPECT_FALSE(painter->resetterObject->activeSelf()) << "hidden at start";
  painter->ResetAll();
  EXPECT_TRUE(painter->resetterObject->activeSelf());
  // Six frames make 0.12 s, enough to pass the 0.1 s flash.
  for (int i = 0; i < 6; ++i) engine.Frame(1.0f / 50);
  EXPECT_FALSE(painter->resetterObject->activeSelf()) << "0.1 s later";
  painter->ResetScene();
  engine.Frame(1.0f / 50);
  EXPECT_EQ(engine.activeSceneIndex(), 0);
}
