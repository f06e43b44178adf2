// The scene loader on any bytes: a load works or throws SceneLoadError; nothing else
// escapes, nothing crashes, leaks or recurses past the limits. A scene that loads gets
// its components' Awake and OnEnable, as a level does.
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<eng::Engine> engine = fuzz::MakeEngine();
  eng::AssetLibrary& assets = *engine->Get<eng::AssetLibrary>();
  eng::Scene& scene = engine->NewScene("Fuzzed", -1);
  try {
    scene.BeginBuilding();
    eng::LoadSceneText(scene, fuzz::Text(data, size), "fuzzed.json", assets);
  } catch (const eng::SceneLoadError&) {
  }
  scene.EndBuilding();
  engine->NewScene("Empty", -1);  // the scene's components are switched off and removed
  engine->log().Clear();
  return 0;
}
