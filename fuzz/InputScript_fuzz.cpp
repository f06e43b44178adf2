// The input-file parser on any bytes, and a script it accepts played for a short run
// of the sample scene: pointer and button input of any order or size is harmless.
#include "engine/platform/headless/HeadlessLoop.h"
#include "engine/platform/headless/InputScript.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::InputScript script;
  try {
    script = eng::InputScript::Parse(fuzz::Text(data, size), "fuzzed-input.json", 1.0f / 60.0f);
  } catch (const eng::InputScriptError&) {
    return 0;
  }
  // A fresh engine each time, so the script's frame 1 is the run's first frame.
  std::unique_ptr<eng::Engine> engine = fuzz::MakeEngine();
  eng::Scene& scene = engine->NewScene("Sample", -1);
  scene.BeginBuilding();
  eng::LoadSceneFile(scene, fuzz::AssetsDir() / "samples/sample.json", *engine->Get<eng::AssetLibrary>());
  scene.EndBuilding();
  eng::HeadlessLoop loop;
  loop.frames = 60;
  loop.input = eng::InputPlayer(std::move(script));
  loop.Run(*engine);
  return 0;
}
