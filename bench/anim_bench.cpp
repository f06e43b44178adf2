// Animator updates: N boxes, each turned every frame by its own animator, all sharing
// one controller with a looping rotation track (the scene of the browser comparison,
// bench/BoxScene.h).
//   SharingAController: the animators stepped, nothing else: the sample and the writes.
//   AnimatedBoxesFrame: a whole engine frame with the renderer, as the browser bench runs
//                       it before the GL draw: animators, world matrices, instance slots.
//   StillBoxesFrame:    the same boxes with no animator; above BM_EmptyFrame
//                       (render_bench) it is what boxes that stay put cost.
// items_per_second gives the cost per box; it should stay flat as N grows.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BoxScene.h"
#include "engine/anim/AnimModule.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

namespace {

struct Boxes {
  eng::Engine engine;
  std::vector<eng::Animator*> animators;
  Boxes(int n, bool still) {
    eng::InstallRender(engine);
    eng::InstallAnim(engine);
    engine.screen().width = 720;
    engine.screen().height = 1280;
    benchscene::BuildBoxScene(engine.activeScene(), {.boxes = n, .still = still});
    animators = engine.activeScene().FindObjectsOfType<eng::Animator>();
    engine.Frame(1.0f / 60);  // the first build places them all
  }
};

void BM_AnimatorsSharingAController(benchmark::State& state) {
  Boxes boxes(static_cast<int>(state.range(0)), false);
  for (auto _ : state)
    for (eng::Animator* a : boxes.animators) a->Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsSharingAController)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BoxesFrame(benchmark::State& state, bool still) {
  Boxes boxes(static_cast<int>(state.range(0)), still);
  for (auto _ : state) boxes.engine.Frame(1.0f / 60);
  const eng::RenderStats s = boxes.engine.Get<eng::Renderer>()->stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["uploadedSlots"] = s.uploadedSlots;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AnimatedBoxesFrame(benchmark::State& state) { BoxesFrame(state, false); }
BENCHMARK(BM_AnimatedBoxesFrame)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_StillBoxesFrame(benchmark::State& state) { BoxesFrame(state, true); }
BENCHMARK(BM_StillBoxesFrame)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
