// Tidy Isles in the browser: the game's engine on the web platform, assets from the
// bundle preloaded at /assets.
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
  });
  return 0;
}
