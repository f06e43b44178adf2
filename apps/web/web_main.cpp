// Tidy Isles in the browser: the game's engine on the web platform, assets from the
// bundle preloaded at /assets. ?bench=N shows N pieces instead, to measure frames;
// ?autoplay=1 lets the bot play.
#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "engine/platform/TestScene.h"
#include "engine/platform/web/WebApp.h"

namespace {

// The player for the test interface, kept between frames: looked up only when the
// active scene changes or the kept object is gone, never scene-wide each frame.
class PlayerTracker {
 public:
  std::optional<eng::Vec3> operator()(eng::Engine& engine) {
    eng::Scene& scene = engine.activeScene();
    const bool sceneChanged = &scene != scene_ || engine.activeSceneIndex() != sceneIndex_;
    if (sceneChanged || (player_ && alive_.expired())) {
      scene_ = &scene;
      sceneIndex_ = engine.activeSceneIndex();
      player_ = scene.FindWithTag("Player");
      alive_ = player_ ? std::weak_ptr<char>(player_->LifetimeToken()) : std::weak_ptr<char>();
    }
    if (!player_ || alive_.expired()) return std::nullopt;
    return player_->transform().position();
  }

 private:
  eng::Scene* scene_ = nullptr;
  int sceneIndex_ = -1;
  eng::GameObject* player_ = nullptr;
  std::weak_ptr<char> alive_;
};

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
  config.platform.languages = eng::BrowserLanguages();
  const bool autoplay = eng::PageParameter("autoplay", 0, 0, 1);
  eng::RunWeb({
      .hooks{
          .setup = [config](eng::Engine& engine) { tidy::SetUpGame(engine, config); },
          .start = LoadFirstScene,
          .autoplay = autoplay ? tidy::Autoplay{} : std::function<void(eng::Engine&, eng::InputFrame&)>(),
      },
      .playerPosition = PlayerTracker{},
  });
  return eng::kExitOk;
}
