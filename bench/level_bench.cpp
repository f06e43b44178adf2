// Level 1 as the game ships it, but with its meadow laid out about 100 times as densely
// (some 20,000 pieces, bench/DenseLevel.h), played by the autoplay bot: whole game frames
// while the character walks and collects among them, the renderer's draw list included
// (no GPU), beside the same level as shipped. Only the game's frame is timed: the bot's
// choice of where to go (it looks over the whole scene) stands for a thumb, which costs
// nothing. The idle pair is the dense level and the one with a bare meadow left alone:
// their difference is what 20,000 pieces nobody touches cost a frame.
// "median_us" is the median frame, the figure `make bench-web ARGS=--level` sets beside
// the browser's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "bench/DenseLevel.h"
#include "engine/render/Renderer.h"
#include "game/pieces/Spawner.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";

std::filesystem::path SceneFile(float step) {
  if (step <= 0) return kAssets / "scenes/Level1.json";
  return benchscene::WriteLevel1(kAssets, step, std::filesystem::temp_directory_path() / "tidy-level1-bench.json");
}

struct Level {
  std::unique_ptr<eng::Engine> engine;
  tidy::Autoplay bot;
  bool playing;
  int pieces = 0;

  Level(float step, bool play) : playing(play) {
    tidy::GameConfig config;
    config.assetsDir = kAssets;
    engine = tidy::MakeGameEngine(config);
    tidy::LoadSceneFileNow(*engine, SceneFile(step));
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
    if (playing) bot(*engine, input);
    const auto start = std::chrono::steady_clock::now();
    engine->Frame(1.0f / 60, input);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

void Run(benchmark::State& state, float step, bool play) {
  Level level(step, play);
  const int before = level.pieces;
  std::vector<double> frames;
  for (auto _ : state) {
    frames.push_back(level.Frame());
    state.SetIterationTime(frames.back());
  }
  level.Laying();
  std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
  state.counters["median_us"] = frames.empty() ? 0 : frames[frames.size() / 2] * 1e6;
  state.counters["pieces"] = before;
  state.counters["taken"] = before - level.pieces;  // while timed: the character did collect
  state.counters["drawCalls"] = level.engine->Get<eng::Renderer>()->stats().drawCalls;
}

void BM_Level1Dense(benchmark::State& state) { Run(state, benchscene::kDenseMeadowStep, true); }
BENCHMARK(BM_Level1Dense)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Level1AsShipped(benchmark::State& state) { Run(state, 0, true); }
BENCHMARK(BM_Level1AsShipped)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Level1DenseIdle(benchmark::State& state) { Run(state, benchscene::kDenseMeadowStep, false); }
BENCHMARK(BM_Level1DenseIdle)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Level1BareIdle(benchmark::State& state) { Run(state, benchscene::kBareMeadowStep, false); }
BENCHMARK(BM_Level1BareIdle)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
