// The query of the pieces near the character, at 1k to 50k pieces laid out at the same
// density: the cost follows what lies near, not how many pieces the level holds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"

namespace {

// Times one repeated query, Spawner::Near, on square fields of litter that differ only in size.
// Field loads a scene with a lone spawner and hands it the pieces one by one; the benchmark then
// asks for those around a fixed point. No frame is ever run, so nothing moves between queries and
// each gets the same field.
constexpr float kSpacing = 0.3f;  // about a level's litter
constexpr float kReach = 3.5f;    // the character's squash and vacuum together

struct Field {
  eng::Engine engine;
  game::Spawner* spawner = nullptr;
  explicit Field(int count) {
    eng::InstallRender(engine);
    game::RegisterGameComponents(engine.registry());
    // The smallest square that holds count pieces: 1,000 gives a side of 32 and a half width of
    // 4.8, and 50,000 gives 224 and 33.6. The spacing never changes, so the density doesn't
    // either.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float half = kSpacing * static_cast<float>(side) / 2;
    eng::AssetLibrary assets(engine, "assets");
    const std::string h = std::to_string(half);
    eng::LoadSceneText(engine.activeScene(),
                       R"({"objects": [{"name": "Litter", "components": [{"type": "Spawner",
        "spawnCornerStart": {"ref": "Litter/Start"}, "spawnCornerEnd": {"ref": "Litter/End"}}],
        "children": [{"name": "Start", "transform": {"position": [-)" +
                           h + R"(, 0, -)" + h + R"(]}},
                     {"name": "End", "transform": {"position": [)" +
                           h + ", 0, " + h + R"(]}}]}]})",
                       "bench", assets);
    spawner = engine.activeScene().Find("Litter")->GetComponent<game::Spawner>();
    // Filled row by row from the low corner; with a side of 32, i = 33 lands at (-4.5, 0.05,
    // -4.5). Each piece is put in place before the spawner is given it.
    for (int i = 0; i < count; ++i) {
      eng::GameObject* o = engine.activeScene().CreateObject("Piece", &spawner->transform());
      o->transform().SetPosition(
          {-half + kSpacing * static_cast<float>(i % side), 0.05f, -half + kSpacing * static_cast<float>(i / side)});
      auto* piece = o->AddComponent<game::Piece>();
      piece->Init(spawner, 0);
      spawner->Add(*piece);
    }
  }
};

void BM_PiecesNearTheCharacter(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  std::vector<game::Piece*> near;
  for (auto _ : state) {
    // Emptied but not freed, so the vector's storage is reused from one query to the next.
    near.clear();
    field.spawner->Near({0.4f, 0, -0.7f}, kReach, near);
    benchmark::DoNotOptimize(near.data());
  }
  state.counters["found"] = static_cast<double>(near.size());
}
BENCHMARK(BM_PiecesNearTheCharacter)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
