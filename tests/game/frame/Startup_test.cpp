// The game from its first frame, on the headless platform's loop with scripted input:
// start-up loads the first level on a fresh save, and a drag on the joystick runs the
// character at its speeds. The engine is set up as the game's runner does it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Haptics.h"
#include "engine/core/PlatformInfo.h"
#include "engine/core/ReportStore.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/headless/HeadlessLoop.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/player/Player.h"
#include "tests/support/GameModules.h"

namespace {
struct Game : ::testing::Test {
  eng::Engine engine;
  eng::Prefs& prefs = engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
  std::shared_ptr<eng::MemoryReportStore> reports = std::make_shared<eng::MemoryReportStore>();
  eng::HeadlessLoop loop;

  void SetUp() override {
    engine.Provide(std::make_shared<eng::PlatformInfo>());
    engine.Provide<eng::HapticsOutput>(std::make_shared<eng::HapticsRecorder>());
    engine.Provide<eng::ReportStore>(reports);
    test_support::InstallGameModules(engine);
    auto& assets = engine.Provide(std::make_shared<eng::AssetLibrary>(engine, "assets"));
    engine.SetSceneList(eng::LoadSceneList("assets/scenes.json"));
    eng::InstallSceneBuilder(engine, assets);
    engine.LoadSceneNow(0);
  }
  void Run(float seconds) {
    loop.frames = static_cast<int64_t>(seconds / loop.frameTime + 0.5f);
    loop.Run(engine);
  }
  eng::Rigidbody* PlayerBody() {
    auto* player = engine.activeScene().FindObjectOfType<PlayerSystem::Player>();
    return player ? player->reference.Rb() : nullptr;
  }
};
}  // namespace

TEST_F(Game, StartsTheFirstLevelAndRunsWhereTheJoystickPoints) {
  // Screen pixels, y down: the consent panel answered first (it holds the screen until
  // then), then a press low on the screen, dragged right, then up.
  loop.input = eng::InputPlayer(eng::InputScript::Parse(R"([
      {"t": 0.6, "press": "Refuse"},
      {"t": 1.0, "down": [540, 1500]},
      {"t": 1.1, "move": [740, 1500]},
      {"t": 3.0, "move": [540, 1300]},
      {"t": 4.0, "up": true}])",
                                                        "drag.json", loop.frameTime));
  Run(0.5f);
  ASSERT_EQ(engine.activeSceneIndex(), 1) << "a fresh save starts at the first level";
  ASSERT_NE(PlayerBody(), nullptr);
  auto* manager = Quillfern::Managers::GameManager::instance.get();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->GameSettings(), nullptr);
  for (int m = 0; m < 5; ++m)
    EXPECT_NE(manager->GameSettings()->Parameter(static_cast<game::ParameterMode>(m)), nullptr) << m;

  Run(1.0f);  // t = 1.5: running right
  const eng::Vec3 a = PlayerBody()->position();
  Run(1.0f);
  const eng::Vec3 b = PlayerBody()->position();
  EXPECT_NEAR(b.x - a.x, 9.0f, 0.3f) << "the run speed, 450 x 0.02 units per second";
  EXPECT_NEAR(b.z - a.z, 0.0f, 0.05f);
  EXPECT_GT(PlayerBody()->transform().forward().x, 0.99f) << "faces where it runs";

  Run(1.0f);  // t = 3.5: dragged up, towards world forward; the vacuum came at t = 3
  const eng::Vec3 c = PlayerBody()->position();
  Run(0.4f);
  EXPECT_NEAR(PlayerBody()->position().z - c.z, 0.4f * 4.4f, 0.12f) << "vacuuming: 220 x 0.02 units per second";

  Run(1.0f);  // released at t = 4
  const eng::Vec3 d = PlayerBody()->position();
  Run(0.5f);
  EXPECT_NEAR(glm::length(PlayerBody()->position() - d), 0.0f, 0.05f) << "stops when released";
  EXPECT_EQ(engine.log().Count(eng::LogLevel::Error), 0) << engine.log().Lines().back().text;
}

TEST_F(Game, AsksForConsentOnceAndReportsTheFirstLevelOnPhones) {
  engine.Get<eng::PlatformInfo>()->isPhone = true;
  Run(0.5f);
  eng::GameObject* panel = engine.persistentScene().Find("Analytics/ConsentPanel");
  ASSERT_NE(panel, nullptr) << "the services outlive start-up";
  EXPECT_TRUE(panel->activeSelf()) << "first start: the consent panel is up";
  EXPECT_TRUE(reports->lines().empty()) << "no consent yet: nothing reported";

  loop.input =
      eng::InputPlayer(eng::InputScript::Parse(R"([{"frame": 40, "press": "Allow"}])", "allow.json", loop.frameTime));
  Run(0.5f);
  EXPECT_FALSE(panel->activeSelf());
  engine.LoadScene(1);  // the level again, now with consent
  Run(0.2f);
  ASSERT_EQ(reports->lines().size(), 1u);
  EXPECT_EQ(reports->lines()[0], R"({"event":"progression_start","level":0,"params":{"Level number":0}})");
  EXPECT_TRUE(prefs.values().find("AnalyticsConsent") == prefs.values().end()) << "kept apart from the save";
}

// Every level opened straight from the list on a fresh save shows true values from its
// first frame: its place in the list as its title, the whole need (not "0 / 0", nor the
// part of it laid out so far), and no star before anything is built.
TEST_F(Game, EveryLevelShowsItsTitleNeedAndStarsFromItsFirstFrame) {
  ASSERT_GT(engine.sceneCount(), 2);
  for (int level = 1; level < engine.sceneCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    engine.LoadSceneNow(level);
    loop.frames = 1;
    loop.Run(engine);
    eng::Scene& scene = engine.activeScene();
    auto text = [&](const char* path) { return scene.Find(path)->GetComponent<eng::Text>()->text; };
    EXPECT_EQ(text("Hud/Safe/Info/LevelTitle"), "Level " + std::to_string(level));
    const std::string firstProgress = text("Hud/Safe/Info/Present/Text");
    int starsShown = 0;
    for (const char* star : {"Star0", "Star1", "Star2", "Star3"})
      starsShown += scene.Find(std::string("Hud/Safe/Info/StarsPanel/") + star)->activeSelf() ? 1 : 0;
    EXPECT_EQ(starsShown, 0);

    Run(1);  // every field laid out long since, nothing delivered
    auto* currency = scene.FindObjectOfType<game::CurrencyManager>();
    ASSERT_GT(currency->Need(), 0);
    EXPECT_EQ(firstProgress, "0 / " + std::to_string(currency->Need()));
    EXPECT_EQ(text("Hud/Safe/Info/Present/Text"), firstProgress);
  }
}
