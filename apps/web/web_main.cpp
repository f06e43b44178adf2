// Tidy Isles in the browser: the game's engine on the web platform, assets from the
// bundle preloaded at /assets. ?bench=N shows N pieces instead, to measure frames;
// ?autoplay=1 lets the bot play.
#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "engine/platform/TestScene.h"
#include "engine/platform/web/WebApp.h"

namespace {

std::optional<eng::Vec3> PlayerPosition(eng::Engine& engine) {
  eng::GameObject* player = engine.activeScene().FindWithTag("Player");
  if (!player) return std::nullopt;
  return player->transform().position();
}

void LoadFirstScene(eng::Engine& engine) {
  // ?bench=N: N instanced pieces instead of the game, for frame-time figures.
  if (const int pieces = eng::PageParameter("bench", 0, 1, 200000)) {
    return eng::BuildPieceField(engine.NewScene("PieceField"), pieces);
  }
  if (engine.sceneCount() > 0) return engine.LoadSceneNow(0);
  engine.log().Warning("No scene list in the bundle: showing the test scene");
  eng::BuildTestScene(engine.NewScene("TestScene"));
}

}  // namespace

int main() {
  tidy::GameConfig config;
  config.assetsDir = "/assets";
  config.platform.name = "web";
  config.platform.isPhone = eng::RunningInPhoneBrowser();
  eng::RunWeb({
      .setup = [config](eng::Engine& engine) { tidy::SetUpGame(engine, config); },
      .start = LoadFirstScene,
      .playerPosition = PlayerPosition,
      .autoplay = eng::PageParameter("autoplay", 0, 0, 1) ? std::function<void(eng::Engine&, eng::InputFrame&)>(
                                                                 tidy::Autoplay{})
                                                           : nullptr,
  });
  return 0;
}
