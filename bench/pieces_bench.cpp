// Laying out pieces: one probe step, a whole 20 x 20 spawner, and the memory a placed
// piece costs.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/pieces/Piece.h"
#include "game/pieces/SpawnBrush.h"
#include "game/pieces/Spawner.h"

namespace {

// Heap bytes in use (glibc's count, block overheads included).
size_t HeapInUse() { return mallinfo2().uordblks; }

const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";

// A 24 x 24 island with a few stations and walls standing on it, and a spawner over a
// 20 x 20 rectangle of it.
std::string Level(const std::string& prefab) {
  std::string objects = R"({"name": "Ground", "tag": "Ground", "transform": {"position": [10, -0.5, 10]},
     "components": [{"type": "BoxCollider", "size": [24, 1, 24]}]},
    {"name": "Currency", "components": [{"type": "CurrencyManager"}]})";
  for (int i = 0; i < 12; ++i) {
    std::string x = std::to_string(2 + (i % 4) * 5), z = std::to_string(2 + (i / 4) * 7);
    objects += R"(, {"name": "Wall)" + std::to_string(i) + R"(", "transform": {"position": [)" + x + ", 0.5, " + z +
               R"(]}, "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})";
  }
  objects += R"(, {"name": "Litter", "components": [{"type": "Spawner", "brush": {"ref": "Litter/Brush"},
       "spawnCornerStart": {"ref": "Litter/Start"}, "spawnCornerEnd": {"ref": "Litter/End"},
       "pieceSample": [{"prefab": "prefabs/pieces/)" +
             prefab + R"(.json"}]}],
     "children": [{"name": "Brush", "components": [{"type": "SpawnBrush"}]},
                  {"name": "Start", "transform": {"position": [0, 0, 0]}},
                  {"name": "End", "transform": {"position": [20, 0, 20]}}]})";
  return "{\"objects\": [" + objects + "]}";
}

struct World {
  eng::Engine engine;
  eng::AssetLibrary assets{engine, kAssets};
  explicit World(const std::string& prefab = "Can", bool drawn = true) {
    eng::InstallPhysics(engine);
    if (drawn)
      eng::InstallRender(engine);
    else
      eng::RegisterRenderComponents(engine.registry());
    game::RegisterGameComponents(engine.registry());
    eng::LoadSceneText(engine.activeScene(), Level(prefab), "bench level", assets);
  }
  game::Spawner& spawner() { return *engine.activeScene().Find("Litter")->GetComponent<game::Spawner>(); }
  void LayOut() {
    engine.Frame(1.0f / 60);
    while (spawner().Creating()) engine.Frame(1.0f / 60);
  }
};

// One probe step: the overlap query and the move along the row.
void BM_ProbeStep(benchmark::State& state) {
  World world;
  game::SpawnBrush& brush = *world.engine.activeScene().Find("Litter/Brush")->GetComponent<game::SpawnBrush>();
  eng::Random& random = world.engine.random();
  eng::Vec3 p{0, 0, 0};
  int placeable = 0;
  for (auto _ : state) {
    placeable += brush.CanSpawn();
    p.x += 0.2f + random.Range(0.0f, 0.2f);
    if (p.x >= 20) p = {0, 0, p.z + 0.3f};
    if (p.z >= 20) p = {0, 0, 0};
    brush.transform().SetPosition(p);
  }
  benchmark::DoNotOptimize(placeable);
}
BENCHMARK(BM_ProbeStep);

// The whole layout of a 20 x 20 spawner, about 4,000 pieces, at 30 steps a frame.
void BM_LayOut20x20(benchmark::State& state) {
  size_t pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>(state.range(0) ? "Crate" : "Can");
    state.ResumeTiming();
    world->LayOut();
    pieces = world->spawner().Pieces().size();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_LayOut20x20)->Arg(0)->Arg(1)->ArgName("pushable")->Unit(benchmark::kMillisecond);

// Heap bytes per laid-out piece (litter: mesh renderer and piece; crates add a body and
// a collider), and the frame cost of a level full of untouched pieces.
void BM_MemoryPerPiece(benchmark::State& state) {
  double perPiece = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>(state.range(0) ? "Crate" : "Can");
    size_t before = HeapInUse();
    state.ResumeTiming();
    world->LayOut();
    state.PauseTiming();
    size_t pieces = world->spawner().Pieces().size();
    perPiece = static_cast<double>(HeapInUse() - before) / static_cast<double>(pieces);
    world.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_per_piece"] = perPiece;
  state.counters["sizeof_Piece"] = sizeof(game::Piece);
}
BENCHMARK(BM_MemoryPerPiece)->Arg(0)->Arg(1)->ArgName("pushable")->Unit(benchmark::kMillisecond)->Iterations(3);

// A frame of a level whose 4,000 pieces nobody touches; without the renderer's draw
// list, what is left is the engine's own frame.
void BM_FrameWithIdlePieces(benchmark::State& state) {
  World world("Can", state.range(0) != 0);
  world.LayOut();
  for (auto _ : state) world.engine.Frame(1.0f / 60);
  state.counters["pieces"] = static_cast<double>(world.spawner().Pieces().size());
}
BENCHMARK(BM_FrameWithIdlePieces)->Arg(0)->Arg(1)->ArgName("drawn")->Unit(benchmark::kMicrosecond);

// A frame of a yard of crates that have come to rest: their bodies sleep.
void BM_FrameWithSettledCrates(benchmark::State& state) {
  World world("Crate", false);
  world.LayOut();
  for (int i = 0; i < 600; ++i) world.engine.Frame(1.0f / 60);
  for (auto _ : state) world.engine.Frame(1.0f / 60);
  state.counters["pieces"] = static_cast<double>(world.spawner().Pieces().size());
}
BENCHMARK(BM_FrameWithSettledCrates)->Unit(benchmark::kMicrosecond);

}  // namespace
