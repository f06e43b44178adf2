// The machines' frame cost: 10 robots working a field of 2,000 pieces and 2 vacuum
// machines each over a spawner of 2,000 pieces, against the same level with the
// machines switched off. No rendering: only their per-frame work is measured.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/stations/AiMachine.h"
#include "game/stations/Station.h"
#include "game/stations/Vacume.h"

namespace {

// Times frames of a level built from JSON text, with its machines either working or disabled.
// Level() writes the scene, World loads it, fills the three spawners by hand and runs a warm-up,
// and RunFrames times the frames that follow. Both cases share this path and differ by one flag,
// so the scene and its pieces start out the same. Each run builds its own World, so no state
// carries over from one to the next.
const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
constexpr int kPiecesPerSpawner = 2000;
constexpr int kRobots = 10;
constexpr float kFrame = 1.0f / 60;

// The corner children span 40 units in x and 50 in z from x0: 100 gives (100, 0, 0) and (140, 0,
// 50). They are referred to by path, such as BeltA/Start, so each spawner needs a name of its own.
std::string SpawnerJson(const std::string& name, float x0) {
  const std::string x = std::to_string(x0);
  return R"({"name": ")" + name + R"(", "components": [{"type": "Spawner", "optional": true,
      "spawnCornerStart": {"ref": ")" +
         name + R"(/Start"}, "spawnCornerEnd": {"ref": ")" + name + R"(/End"}}],
    "children": [{"name": "Start", "transform": {"position": [)" +
         x + R"(, 0, 0]}},
                 {"name": "End", "transform": {"position": [)" +
         std::to_string(x0 + 40) + R"(, 0, 50]}}]})";
}

// The yard's corners lie one unit outside Field's, -1 to 41 in x and -1 to 51 in z, while the
// belts start at x = 100 and 200, so the yard covers none of their pieces.
std::string Level() {
  std::string objects = R"({"name": "GameManager", "components": [{"type": "GameManager",
      "gameSettings": "settings/GameSettings.json", "currencyManager": {"ref": "Currency"}}]},
    {"name": "Currency", "components": [{"type": "CurrencyManager"}]},
    {"name": "Yard", "components": [{"type": "Station", "mode": "Shop", "startPoint": {"ref": "Yard/Start"},
       "endPoint": {"ref": "Yard/End"}, "aiPos": {"ref": "Yard/AiPos"}}],
     "children": [{"name": "Start", "transform": {"position": [-1, 0, -1]}},
                  {"name": "End", "transform": {"position": [41, 0, 51]}},
                  {"name": "AiPos", "transform": {"position": [20, 0, -2]}}]})";
  objects += ", " + SpawnerJson("Field", 0) + ", " + SpawnerJson("BeltA", 100) + ", " + SpawnerJson("BeltB", 200);
  // Each nozzle sits over the middle of its belt's rectangle, at x = 100 + 20 or 200 + 20 and z =
  // 25, with pieces all round it. The name becomes a std::string for the test because == on the
  // bare pointers would compare addresses.
  for (const char* belt : {"BeltA", "BeltB"})
    objects += std::string(R"(, {"name": "Vacume)") + belt + R"(", "components": [{"type": "Vacume", "range": 3,
        "headOfVacume": {"ref": "Vacume)" +
               belt + R"(/Nozzle"}, "spawner": {"ref": ")" + belt + R"("}}],
      "children": [{"name": "Nozzle", "transform": {"position": [)" +
               std::to_string(std::string(belt) == "BeltA" ? 120 : 220) + R"(, 1, 25]}}]})";
  // The robots start in a row just outside the field, 4 units apart, from x = 2 to x = 38.
  for (int i = 0; i < kRobots; ++i)
    objects += R"(, {"name": "Robot)" + std::to_string(i) + R"(", "transform": {"position": [)" +
               std::to_string(2 + 4 * i) + R"(, 0, -2]}, "components": [{"type": "AiMachine"}]})";
  return "{\"objects\": [" + objects + "]}";
}

struct World {
  eng::Engine engine;
  // Must stay declared after engine, which it is built from: members are initialised in
  // declaration order.
  eng::AssetLibrary assets{engine, kAssets};
  explicit World(bool machinesOn) {
    eng::InstallPhysics(engine);
    eng::RegisterRenderComponents(engine.registry());
    game::RegisterGameComponents(engine.registry());
    eng::Scene& scene = engine.activeScene();
    eng::LoadSceneText(scene, Level(), "machines bench level", assets);
    for (const char* name : {"Field", "BeltA", "BeltB"}) Fill(*scene.Find(name)->GetComponent<game::Spawner>());
    game::Station* yard = scene.Find("Yard")->GetComponent<game::Station>();
    for (game::AiMachine* robot : scene.FindObjectsOfType<game::AiMachine>()) {
      if (machinesOn) robot->Init(yard);
      robot->SetEnabled(machinesOn);
    }
    for (game::Vacume* machine : scene.FindObjectsOfType<game::Vacume>()) machine->SetEnabled(machinesOn);
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);  // the first swallows and trips under way
  }
  // A grid of pieces over the spawner's 40 x 50 rectangle, as a layout would leave it.
  void Fill(game::Spawner& spawner) {
    const eng::GameObject& can = *assets.Prefab("prefabs/pieces/Can.json");
    const eng::Vec3 origin = spawner.transform().Find("Start")->position();
    for (int i = 0; i < kPiecesPerSpawner; ++i) {
      // Forty to a row, starting one unit in from the corner: i = 41 is column 1, row 1, at offset
      // (1.95, 0.05, 1.95). The last, i = 1999, is at (38.05, 0.05, 47.55), still inside the
      // rectangle.
      const eng::Vec3 at = origin + eng::Vec3(1 + (i % 40) * 0.95f, 0.05f, 1 + (i / 40) * 0.95f);
      eng::GameObject* copy = engine.activeScene().Instantiate(can, at, eng::Identity(), &spawner.transform());
      auto* piece = copy->GetComponent<game::Piece>();
      piece->Init(&spawner, i % 3);
      spawner.Pieces().push_back(piece);
    }
  }
};

void RunFrames(benchmark::State& state, bool machinesOn) {
  World world(machinesOn);
  for (auto _ : state) world.engine.Frame(kFrame);
  // Counted once the timing is over, across all three spawners, which began with 6,000 between
  // them.
  int pieces = 0;
  for (game::Spawner* s : world.engine.activeScene().FindObjectsOfType<game::Spawner>())
    pieces += static_cast<int>(s->Pieces().size());
  state.counters["pieces"] = pieces;
}

// The level with its 10 robots and 2 vacuum machines at work, for a minute of game
// time, so the robots' field stays near its 2,000 pieces.
void BM_MachinesFrame(benchmark::State& state) { RunFrames(state, true); }
// The frame count is fixed because the work left depends on how long the level has run.
BENCHMARK(BM_MachinesFrame)->Iterations(3600)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// The same level with the machines off: the difference is the machines' cost.
void BM_MachinesOffFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_MachinesOffFrame)->Iterations(3600)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace
