// Loading a scene file: many root objects, and one chain nested about as deep as the
// file reader lets a scene go. Loading should grow in step with the objects.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"

namespace {

std::string RootObjects(int count) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < count; ++i) {
    if (i) text += ',';
    text += R"({"name": "O)";
    text += std::to_string(i);
    text += "\"}";
  }
  return text + "]}";
}

std::string Chain(int depth) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "L", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

void LoadEach(benchmark::State& state, const std::string& text, int objects) {
  eng::Engine engine;
  eng::AssetLibrary assets(engine, "assets");
  for (auto _ : state) {
    eng::Scene& scene = engine.NewScene("Bench");
    scene.BeginBuilding();
    eng::LoadSceneText(scene, text, "bench.json", assets);
    scene.EndBuilding();
    benchmark::DoNotOptimize(scene.roots().data());
  }
  state.SetItemsProcessed(state.iterations() * objects);
}

void BM_LoadRootObjects(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  LoadEach(state, RootObjects(count), count);
}
BENCHMARK(BM_LoadRootObjects)->Arg(10'000)->Arg(80'000)->Arg(320'000)->Unit(benchmark::kMillisecond);

void BM_LoadDeepChain(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  LoadEach(state, Chain(depth), depth);
}
BENCHMARK(BM_LoadDeepChain)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
