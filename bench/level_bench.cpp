// Level 1 as the game ships it, but with its meadow laid out about 100 times as densely
// (some 20,000 pieces), played by the autoplay bot: whole game frames while the
// character walks and collects among them, the renderer's draw list included (no GPU),
// beside the same level as shipped. Only the game's frame is timed: the bot's choice of
// where to go (it looks over the whole scene) stands for a thumb, which costs nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "engine/core/Reflect.h"
#include "engine/render/Renderer.h"
#include "game/pieces/Spawner.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";

// Level 1's scene with the meadow's probe stepping `step` metres instead of about one.
std::filesystem::path DenseLevel1(float step) {
  eng::Json scene = eng::Json::parse(std::ifstream(kAssets / "scenes/Level1.json"));
  for (eng::Json& object : scene["objects"])
    if (object.value("name", "") == "Meadow")
      for (eng::Json& component : object["components"])
        if (component["type"] == "Spawner") {
          component["spaceFixed"] = step * 0.75f;
          component["spaceRandom"] = step * 0.5f;
        }
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tidy-level1-dense.json";
  std::ofstream(file) << scene.dump();
  return file;
}

struct Level {
  std::unique_ptr<eng::Engine> engine;
  tidy::Autoplay bot;
  int pieces = 0;

  explicit Level(float step) {
    tidy::GameConfig config;
    config.assetsDir = kAssets;
    engine = tidy::MakeGameEngine(config);
    tidy::LoadSceneFileNow(*engine, step > 0 ? DenseLevel1(step) : kAssets / "scenes/Level1.json");
    // Laid out, then a few seconds of play, so the character is among the pieces.
    for (int i = 0; i < 600 || Laying(); ++i) Frame();
  }
  bool Laying() {
    for (game::Spawner* s : engine->activeScene().FindObjectsOfType<game::Spawner>()) {
      pieces = static_cast<int>(s->Pieces().size());
      if (s->Creating()) return true;
    }
    return false;
  }
  // The game's frame after the bot's input, in seconds.
  double Frame() {
    eng::InputFrame input;
    bot(*engine, input);
    const auto start = std::chrono::steady_clock::now();
    engine->Frame(1.0f / 60, input);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

void Run(benchmark::State& state, float step) {
  Level level(step);
  const int before = level.pieces;
  for (auto _ : state) state.SetIterationTime(level.Frame());
  level.Laying();
  state.counters["pieces"] = before;
  state.counters["taken"] = before - level.pieces;  // while timed: the character did collect
  state.counters["drawCalls"] = level.engine->Get<eng::Renderer>()->stats().drawCalls;
}

void BM_Level1Dense(benchmark::State& state) { Run(state, 0.095f); }
BENCHMARK(BM_Level1Dense)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Level1AsShipped(benchmark::State& state) { Run(state, 0); }
BENCHMARK(BM_Level1AsShipped)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
