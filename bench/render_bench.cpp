// Frame CPU time of keeping the draw list: N instanced pieces of three kinds, each with
// its own colour, with a renderer and a main camera, at 1k, 10k, 20k and 50k pieces.
//   Static:  nobody touches them; the draw-list build alone.
//   Idle:    a whole engine frame of them, renderer included; "aboveEmpty" is the cost
//            per piece over BM_EmptyFrame's frame of the same engine with no pieces.
//   Moving:  every piece turned each frame, so every slot is rewritten.
// items_per_second gives the cost per piece; it should stay flat as N grows.
#include <benchmark/benchmark.h>

#include <chrono>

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
    engine.Frame(1.0f / 60);  // the first build places them all
  }
};

void Report(benchmark::State& state, const PieceField& field) {
  const RenderStats s = field.renderer->stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["drawn"] = s.instances;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every piece in view (no culling): the build itself.
void BM_DrawListStatic(benchmark::State& state) {
  PieceField field(static_cast<int>(state.range(0)));
  field.renderer->culling = false;
  for (auto _ : state) {
    field.renderer->BuildDrawList();
    benchmark::DoNotOptimize(field.renderer->drawList().batches.data());
  }
  Report(state, field);
}
BENCHMARK(BM_DrawListStatic)->Arg(1000)->Arg(10000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A whole engine frame, renderer included, of pieces nobody touches, as the game runs
// with culling; above BM_EmptyFrame it is what the pieces cost.
// Seconds per frame of a field's engine, timed over many frames.
double SecondsPerFrame(PieceField& field, int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) field.engine.Frame(1.0f / 60);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_FrameIdlePieces(benchmark::State& state) {
  PieceField field(static_cast<int>(state.range(0)));
  for (auto _ : state) field.engine.Frame(1.0f / 60);
  Report(state, field);
  PieceField empty(0);
  const double above = SecondsPerFrame(field, 2000) - SecondsPerFrame(empty, 2000);
  state.counters["aboveEmpty_ns_per_piece"] = above * 1e9 / static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameIdlePieces)->Arg(1000)->Arg(10000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  PieceField field(0);
  for (auto _ : state) field.engine.Frame(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// Every piece turned each frame: each world matrix recomputed and each slot rewritten.
void BM_DrawListMoving(benchmark::State& state) {
  PieceField field(static_cast<int>(state.range(0)));
  field.renderer->culling = false;
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    for (GameObject* o : field.pieces) o->transform().SetLocalEulerAngles({0, t, 0});
    field.renderer->BuildDrawList();
    benchmark::DoNotOptimize(field.renderer->drawList().batches.data());
  }
  Report(state, field);
}
BENCHMARK(BM_DrawListMoving)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Every piece turned each frame by a rotation given whole, as an animator does: the
// renderer's share of a move without the Euler angles' conversion.
void BM_DrawListTurning(benchmark::State& state) {
  PieceField field(static_cast<int>(state.range(0)));
  field.renderer->culling = false;
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    const Quat turn = glm::angleAxis(t, vec3::Up);
    for (GameObject* o : field.pieces) o->transform().SetLocalRotation(turn);
    field.renderer->BuildDrawList();
    benchmark::DoNotOptimize(field.renderer->drawList().batches.data());
  }
  Report(state, field);
}
BENCHMARK(BM_DrawListTurning)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// One piece in a hundred moved each frame, as when the character collects among them.
void BM_DrawListFewMoving(benchmark::State& state) {
  PieceField field(static_cast<int>(state.range(0)));
  float t = 0;
  size_t next = 0;
  for (auto _ : state) {
    t += 0.01f;
    for (size_t i = 0; i < field.pieces.size() / 100; ++i, next = (next + 97) % field.pieces.size())
      field.pieces[next]->transform().SetLocalEulerAngles({0, t, 0});
    field.renderer->BuildDrawList();
    benchmark::DoNotOptimize(field.renderer->drawList().batches.data());
  }
  Report(state, field);
}
BENCHMARK(BM_DrawListFewMoving)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
