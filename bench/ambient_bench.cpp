// Frames of a level with 200 ambient movers of every kind (crowd members, wanderers,
// birds, spinners, labels facing the camera, props waiting to vanish), the character
// with its foot-step puffs and the guide arrow pointing at litter; against the same
// level without them, for the share the movers take.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/anim/AnimModule.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiModule.h"
#include "game/Game.h"
#include "game/core/EventManager.h"

namespace {

// Derived from this source file's path as it was at compile time, so the benchmark needs the
// source tree still in its place when it runs.
const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
// Keep this a multiple of kCrowds: the members of a crowd are kEachKind / kCrowds, 10 here, and a
// remainder would be dropped while the reported count still included it.
constexpr int kEachKind = 40;  // crowd members, wanderers, birds, spinners, labels: 200 movers
constexpr int kCrowds = 4;

// Gives a bare "transform" member without braces or commas round it, so the caller has to place it
// inside an object and separate it from its neighbours.
std::string At(float x, float z, float y = 0) {
  return R"("transform": {"position": [)" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) +
         "]}";
}

// Each object is led by a comma, so the text is valid only after another object in a list, which
// is where Level puts it.
std::string Movers() {
  std::string s;
  auto add = [&s](const std::string& object) { s += ", " + object; };
  for (int c = 0; c < kCrowds; ++c) {
    const std::string name = "Crowd" + std::to_string(c);
    std::string members;
    // The members are led by commas as well, because they follow the crowd's own children S, E and
    // T.
    for (int m = 0; m < kEachKind / kCrowds; ++m) members += R"(, {"name": "M)" + std::to_string(m) + R"("})";
    add(R"({"name": ")" + name + R"(", )" + At(c * 8.0f - 12, 10, 0.5f) +
        R"(, "components": [{"type": "CrowdSimple", "startPos": {"ref": ")" + name + R"(/S"},
          "endPos": {"ref": ")" +
        name + R"(/E"}, "crowdTarget": {"ref": ")" + name + R"(/T"}}],
         "children": [{"name": "S", "transform": {"position": [-3, 0, -3]}},
                      {"name": "E", "transform": {"position": [3, 0, 3]}}, {"name": "T"})" +
        members + "]}");
  }
  // Each step adds one hen, bird loop, spinner and label, in rows of ten with 3 units between
  // them: number 23 stands at x -6, z -9.
  for (int i = 0; i < kEachKind; ++i) {
    const float x = static_cast<float>(i % 10) * 3 - 15, z = static_cast<float>(i / 10) * 3 - 15;
    const std::string n = std::to_string(i);
    add(R"({"prefab": "prefabs/ambient/Hen.json", "name": "Hen)" + n + R"(", )" + At(x, z) + "}");
    // References are paths by name, such as "Loop7/P0", so the number in the root's name is what
    // ties each bird to its own points and guide.
    add(R"({"name": "Loop)" + n + R"(", "components": [{"type": "BirdSystem", "speed": 0.3,
          "points": [{"ref": "Loop)" +
        n + R"(/P0"}, {"ref": "Loop)" + n + R"(/P1"}, {"ref": "Loop)" + n + R"(/P2"}],
          "bird": {"ref": "Loop)" +
        n + R"(/Bird"}, "target": {"ref": "Loop)" + n + R"(/Guide"}}],
         "children": [{"name": "Bird"}, {"name": "Guide"}, {"name": "P0", )" +
        At(x, z, 4) + R"(}, {"name": "P1", )" + At(x + 5, z, 5) + R"(}, {"name": "P2", )" + At(x, z + 5, 4) + "}]}");
    add(R"({"name": "Spinner)" + n + R"(", )" + At(x, z + 1) +
        R"(, "components": [{"type": "Rotator", "direction": [0, 90, 30]}]})");
    // The label and the prop waiting to vanish are one object with two components, so they count
    // as one mover of the 200.
    add(R"({"name": "Label)" + n + R"(", )" + At(x + 1, z, 2) +
        R"(, "components": [{"type": "BillboardSystem"}, {"type": "SefDestruction", "life": [1000, 1000]}]})");
  }
  return s;
}

// Both variants share the ground, managers, camera, litter field and player. The player's object
// is left open at the end of the common text, so that each branch below can finish it.
std::string Level(bool withMovers) {
  std::string s = R"({"objects": [
    {"name": "Ground", "tag": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
    {"name": "GameManager", "components": [{"type": "GameManager", "currencyManager": {"ref": "GameManager"},
      "gameSettings": "settings/GameSettings.json"}, {"type": "CurrencyManager"}, {"type": "EventManager"}]},
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 14, -10]}, "components": [{"type": "Camera"}]},
    {"name": "Field", "components": [{"type": "Spawner", "amount": 200, "spaceFixed": 0.5, "brush": {"ref": "Field/Brush"},
      "spawnCornerStart": {"ref": "Field/Start"}, "spawnCornerEnd": {"ref": "Field/End"},
      "pieceSample": [{"prefab": "prefabs/pieces/PaperBall.json"}]}],
     "children": [{"name": "Brush", "components": [{"type": "SpawnBrush"}]},
                  {"name": "Start", "transform": {"position": [-8, 0, 20]}},
                  {"name": "End", "transform": {"position": [8, 0, 28]}}]},
    {"prefab": "prefabs/Player.json", "name": "Player",
     "overrides": {".": {"Rigidbody": {"isKinematic": true, "useGravity": false},
                         "PlayerMachineManager": {"m_canAutoPickVacume": false}}})";
  // The arrow's references go through "Player/Guide", so they depend on the name given to the
  // prefab child here. The guide arrow comes and goes with the movers, so its cost is part of the
  // difference between the two benchmarks.
  if (withMovers)
    s += R"(, "components": [{"type": "ArrowGuideLine", "arrow": {"ref": "Player/Guide/Arrow"},
       "marker": {"ref": "Player/Guide/Marker"}, "dot": {"ref": "Player/Guide/Dot"}, "radius": 3}],
     "children": [{"prefab": "prefabs/guidance/GuideArrow.json", "name": "Guide"}]})" +
         Movers();
  else
    s += "}";
  return s + "]}";
}

// A loaded level, ready to be timed. The library is built on the engine, so it is declared after
// it, which also means it is destroyed first.
struct World {
  eng::Engine engine;
  eng::AssetLibrary assets{engine, kAssets};

  explicit World(bool withMovers) {
    // The component types have to be registered before LoadSceneText, which builds the level's
    // objects from their type names.
    eng::InstallPhysics(engine);
    eng::RegisterRenderComponents(engine.registry());
    eng::InstallAnim(engine);
    eng::RegisterUiComponents(engine.registry());
    game::RegisterGameComponents(engine.registry());
    eng::LoadSceneText(engine.activeScene(), Level(withMovers), "bench level", assets);
    // Raised after the load, when the level's objects exist. The 120 frames that follow are two
    // simulated seconds, spent in the constructor and so outside the measured time.
    Quillfern::Managers::EventManager::OnPickTool(game::ToolKind::Vacume, nullptr, true);
    for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60);  // the guide on its way to the litter
  }
};

// The world is built once, before the timed loop, so the iterations are successive frames of one
// running level and not repeats of the same frame.
void BM_FrameWithMovers(benchmark::State& state) {
  World world(true);
  for (auto _ : state) world.engine.Frame(1.0f / 60);
  // Five kinds of 40 make 200, reported beside the time so that the extra cost can be divided per
  // mover.
  state.counters["movers"] = 5 * kEachKind;
}
BENCHMARK(BM_FrameWithMovers)->Unit(benchmark::kMicrosecond);

// The baseline: its frame time taken from that of BM_FrameWithMovers leaves the share of the
// movers and the guide arrow.
void BM_FrameWithoutMovers(benchmark::State& state) {
  World world(false);
  for (auto _ : state) world.engine.Frame(1.0f / 60);
}
BENCHMARK(BM_FrameWithoutMovers)->Unit(benchmark::kMicrosecond);

}  // namespace
