// Animator updates: N boxes, each turned every frame by its own animator, all sharing
// one controller with a looping rotation track (the scene of the browser comparison).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/AnimModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"

namespace {

std::shared_ptr<eng::AnimatorController> Spin() {
  return std::make_shared<eng::AnimatorController>(eng::AnimatorController::FromJson(eng::Json::parse(R"({
    "states": [{"name": "Spin", "loop": true, "length": 2, "tracks": [
      {"property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 180, 20]], [2, [0, 360, 0]]]},
      {"property": "scale", "keys": [[0, [1, 1, 1]], [1, [1, 1.2, 1]], [2, [1, 1, 1]]]}]}]})")));
}

struct Boxes {
  eng::Engine engine;
  std::vector<eng::Animator*> animators;
  explicit Boxes(int n) {
    eng::InstallAnim(engine);
    auto controller = Spin();
    for (int i = 0; i < n; ++i) {
      eng::GameObject* o = engine.activeScene().CreateObject("Box");
      o->transform().SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
      auto* a = o->AddComponent<eng::Animator>();
      a->SetController(controller);
      animators.push_back(a);
    }
    engine.Frame(1.0f / 60);
  }
};

// Every animator stepped once: per animator, the shared state's sample and the writes.
void BM_AnimatorsSharingAController(benchmark::State& state) {
  Boxes boxes(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (eng::Animator* a : boxes.animators) a->Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsSharingAController)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
