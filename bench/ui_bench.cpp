// The interface's share of a frame: the sample HUD hit-tested, laid out and painted,
// with a counter label that changes every frame.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"

namespace {

struct HudFixture {
  eng::Engine engine;
  eng::AssetLibrary assets{engine, "assets"};
  eng::Text* gold = nullptr;

  HudFixture() {
    eng::InstallUi(engine);
    engine.screen().width = 1080;
    engine.screen().height = 2340;
    eng::Scene& scene = engine.NewScene("Hud");
    eng::LoadSceneFile(scene, "tests/engine/ui/SampleHud.json", assets);
    gold = scene.Find("Canvas/Safe/TopBar/Gold/Value")->GetComponent<eng::Text>();
  }
};

void BM_HudFrame(benchmark::State& state) {
  HudFixture hud;
  eng::UiSystem* ui = hud.engine.Get<eng::UiSystem>();
  eng::InputFrame input;
  input.pointer = {false, false, true, {540, 1500}};
  int n = 0;
  for (auto _ : state) {
    hud.gold->SetText(std::to_string(1000 + (n++ % 500)));
    ui->ProcessInput(input);
    ui->Render();
    benchmark::DoNotOptimize(ui->drawList().quads.data());
  }
  state.counters["quads"] = static_cast<double>(ui->drawList().quads.size());
}
BENCHMARK(BM_HudFrame);

}  // namespace
