// Frame CPU time of building the draw list: N instanced pieces of three kinds, each with
// its own colour, as the renderer walks them every frame.
#include <benchmark/benchmark.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

using namespace eng;

namespace {

struct PieceField {
  Engine engine;
  Renderer* renderer;
  std::vector<GameObject*> pieces;

  explicit PieceField(int count) {
    InstallRender(engine);
    renderer = engine.Get<Renderer>();
    Scene& scene = engine.activeScene();
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->transform().SetPosition({0, 14, -10});
    cam->transform().LookAt({0, 0, 0});
    cam->AddComponent<Camera>()->isMain = true;
    const char* kinds[] = {"sphere", "roundedBox", "cylinder"};
    const int side = static_cast<int>(std::sqrt(static_cast<float>(count))) + 1;
    for (int i = 0; i < count; ++i) {
      GameObject* o = scene.CreateObject("Piece");
      o->transform().SetPosition({static_cast<float>(i % side) * 0.4f, 0, static_cast<float>(i / side) * 0.4f});
      o->transform().SetLocalScale(Vec3(0.3f));
      auto* r = o->AddComponent<MeshRenderer>();
      MeshSpec spec;
      spec.shape = kinds[i % 3];
      r->SetMesh(spec);
      r->material().color = Color(i % 7 / 7.0f, i % 5 / 5.0f, 0.5f);
      pieces.push_back(o);
    }
  }
};

// Every piece drawn (no culling): the worst case.
void BM_BuildDrawList(benchmark::State& state) {
  PieceField field(static_cast<int>(state.range(0)));
  field.renderer->culling = false;
  for (auto _ : state) {
    field.renderer->BuildDrawList();
    benchmark::DoNotOptimize(field.renderer->drawList().instances.data());
  }
  state.counters["drawCalls"] = field.renderer->stats().drawCalls;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDrawList)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The same with every piece moved each frame, so every world matrix is recomputed.
void BM_BuildDrawListMoving(benchmark::State& state) {
  PieceField field(static_cast<int>(state.range(0)));
  field.renderer->culling = false;
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    for (GameObject* o : field.pieces) o->transform().SetLocalEulerAngles({0, t, 0});
    field.renderer->BuildDrawList();
    benchmark::DoNotOptimize(field.renderer->drawList().instances.data());
  }
  state.counters["drawCalls"] = field.renderer->stats().drawCalls;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDrawListMoving)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// With culling, as the game runs: the camera sees a part of the field.
void BM_BuildDrawListCulled(benchmark::State& state) {
  PieceField field(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    field.renderer->BuildDrawList();
    benchmark::DoNotOptimize(field.renderer->drawList().instances.data());
  }
  state.counters["drawn"] = field.renderer->stats().instances;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDrawListCulled)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
