// The character's collecting pass with 20,000 pieces around it: the squash and vacuum
// passes alone while nothing is in reach, and whole frames (the renderer's draw list
// included, without a GPU) while the vacuum pulls at a couple of thousand pieces it
// cannot take yet, at 1k, 20k and 50k pieces.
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
#include "game/pieces/Piece.h"
#include "game/pieces/Spawner.h"
#include "game/player/Player.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
constexpr int kSide = 142;        // 142 x 142 = 20,164 pieces
constexpr float kSpacing = 0.1f;  // over a 14 x 14 rectangle centred on the character (more pieces, more room)

const char* kLevel = R"({"objects": [
  {"name": "Ground", "tag": "Ground", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "gameSettings": "settings/GameSettings.json"}]},
  {"name": "Currency", "components": [{"type": "CurrencyManager"}]},
  {"name": "Main Camera", "transform": {"position": [0, 14, -10], "rotation": [50, 0, 0]},
   "components": [{"type": "Camera", "isMain": true}]},
  {"prefab": "prefabs/Player.json", "name": "Player",
   "overrides": {".": {"Rigidbody": {"isKinematic": true, "useGravity": false},
                       "PlayerMachineManager": {"m_canAutoPickVacume": false}}}},
  {"name": "Litter", "components": [{"type": "Spawner",
     "spawnCornerStart": {"ref": "Litter/Start"}, "spawnCornerEnd": {"ref": "Litter/End"}}],
   "children": [{"name": "Start", "transform": {"position": [-12, 0, -12]}},
                {"name": "End", "transform": {"position": [12, 0, 12]}}]}]})";

struct World {
  eng::Engine engine;
  eng::AssetLibrary assets{engine, kAssets};
  PlayerSystem::Player* player = nullptr;

  // Pieces within reach of the vacuum are placed only when pulled is set; they are too
  // strong to be taken, so the pull goes on every frame.
  explicit World(bool pulled, int side = kSide) {
    eng::InstallPhysics(engine);
    eng::InstallRender(engine);
    eng::InstallAnim(engine);
    eng::RegisterUiComponents(engine.registry());
    game::RegisterGameComponents(engine.registry());
    eng::LoadSceneText(engine.activeScene(), kLevel, "bench level", assets);
    player = engine.activeScene().Find("Player")->GetComponent<PlayerSystem::Player>();
    engine.Frame(1.0f / 60);
    Fill(pulled, side);
    Quillfern::Managers::EventManager::OnPickTool(game::ToolKind::Vacume, nullptr, true);
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
  }
  void Fill(bool pulled, int side) {
    auto* spawner = engine.activeScene().Find("Litter")->GetComponent<game::Spawner>();
    const eng::GameObject& sample = *assets.Prefab("prefabs/pieces/Can.json");
    const eng::Vec3 mouth = player->reference.VacumePos()->position();
    const float reach = player->Range() + 0.5f;
    const float half = kSpacing * static_cast<float>(side) / 2;
    for (int x = 0; x < side; ++x)
      for (int z = 0; z < side; ++z) {
        eng::Vec3 at{-half + kSpacing * static_cast<float>(x), 0.05f, -half + kSpacing * static_cast<float>(z)};
        const bool inReach = eng::Distance(at, mouth) < reach;
        if (inReach && !pulled) continue;
        eng::GameObject* copy = engine.activeScene().Instantiate(sample, at, eng::Identity(), &spawner->transform());
        auto* piece = copy->GetComponent<game::Piece>();
        piece->Init(spawner, inReach ? 1000 : 0);
        spawner->Add(*piece);
      }
  }
};

// The squash and vacuum scans of one frame, nothing within reach.
void BM_CollectingPass(benchmark::State& state) {
  World world(false);
  for (auto _ : state) world.player->Update();
  state.counters["pieces"] = 20164;
}
BENCHMARK(BM_CollectingPass)->Unit(benchmark::kMicrosecond);

// The squash alone: a character without a tool only presses the pieces under its feet.
void BM_SquashPass(benchmark::State& state) {
  World world(false);
  Quillfern::Managers::EventManager::OnPickTool(game::ToolKind::Vacume, nullptr, false);
  for (auto _ : state) world.player->Update();
}
BENCHMARK(BM_SquashPass)->Unit(benchmark::kMicrosecond);

// The same scans while the vacuum pulls at the pieces in reach, too strong to be taken.
void BM_CollectingPassWhilePulling(benchmark::State& state) {
  World world(true);
  for (auto _ : state) world.player->Update();
  state.counters["pulled"] = static_cast<double>(world.player->TryingCount());
}
BENCHMARK(BM_CollectingPassWhilePulling)->Unit(benchmark::kMicrosecond);

// Whole frames while they jitter towards the tool: the pieces' own routines and the
// renderer's draw list included. The argument is the side of the square of pieces.
void BM_FrameWhilePulling(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  World world(true, side);
  for (auto _ : state) world.engine.Frame(1.0f / 60);
  state.counters["pulled"] = static_cast<double>(world.player->TryingCount());
  state.counters["pieces"] = side * side;
  state.counters["perPiece"] = benchmark::Counter(
      static_cast<double>(side * side), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWhilePulling)->Arg(32)->Arg(kSide)->Arg(224)->Unit(benchmark::kMicrosecond);

// The same frames without the character, for the share the rest of the frame takes.
void BM_FrameWithoutCollecting(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  World world(true, side);
  world.player->SetEnabled(false);
  for (auto _ : state) world.engine.Frame(1.0f / 60);
  state.counters["pieces"] = side * side;
}
BENCHMARK(BM_FrameWithoutCollecting)->Arg(32)->Arg(kSide)->Arg(224)->Unit(benchmark::kMicrosecond);

}  // namespace
