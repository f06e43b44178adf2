// A level file on any bytes, played: a load works or throws SceneLoadError, and a level
// that loads plays three seconds with the bot at the controls without crashing, hanging
// or taking memory without bound. Seeded with the shipped levels, so mutations reach
// the components' fields as well as the file's syntax.
#include "apps/autoplay/Autoplay.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<eng::Engine> engine = fuzz::MakeEngine();
  eng::AssetLibrary& assets = *engine->Get<eng::AssetLibrary>();
  eng::Scene& scene = engine->NewScene("Level", -1);
  bool loaded = true;
  try {
    scene.BeginBuilding();
    eng::LoadSceneText(scene, fuzz::Text(data, size), "fuzzed-level.json", assets);
  } catch (const eng::SceneLoadError&) {
    loaded = false;
  }
  scene.EndBuilding();
  if (loaded) {
    tidy::Autoplay bot;
    bot.continueAfterSuccess = false;
    constexpr float kFrame = 1.0f / 30;
    for (int frame = 0; frame < 90; ++frame) {
      eng::InputFrame input;
      bot(*engine, input);
      engine->Frame(kFrame, input);
    }
  }
  engine->NewScene("Empty", -1);  // the level's components are switched off and removed
  engine->log().Clear();
  return 0;
}
