// The GPU's work on each shipped island while the bot plays it to its success panel (or
// ten minutes), counted on the CPU from the draw list (engine/render/DrawCost.h) every
// half second of game time on a 720 x 1280 screen:
//   vertices   the vertex shader's runs of the worst frame (most vertices),
//   fragments  the pixels shaded in the worst frame (most fragments), before depth tests,
//   overdraw   that frame's fragments per screen pixel,
//   interface  that frame's fragments of the overlay; *_mean over the samples.
// The time is that of the whole run; the counters are the figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "engine/render/DrawCost.h"
#include "engine/render/Renderer.h"
#include "game/core/EventManager.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
constexpr int kWidth = 720, kHeight = 1280;
constexpr float kFrame = 1.0f / 30;
constexpr int kFramesPerSample = 15;
constexpr double kLimit = 600;

struct Heard {
  bool success = false;
  Heard() { Quillfern::Managers::EventManager::Success.Subscribe(this, &Heard::Success); }
  ~Heard() { Quillfern::Managers::EventManager::Success.Unsubscribe(this, &Heard::Success); }
  void Success() { success = true; }
};

void BM_IslandGpuWork(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  eng::DrawCost worstVertices, worstFragments;
  double vertices = 0, fragments = 0, overdraw = 0;
  int samples = 0;
  for (auto _ : state) {
    tidy::GameConfig config;
    config.assetsDir = kAssets;
    config.platform.name = "headless";
    config.screen.width = kWidth;
    config.screen.height = kHeight;
    auto engine = tidy::MakeGameEngine(config);
    Heard heard;
    tidy::LoadSceneFileNow(*engine, kAssets / ("scenes/Level" + std::to_string(level) + ".json"));
    tidy::Autoplay bot;
    bot.continueAfterSuccess = false;
    const eng::Renderer& renderer = *engine->Get<eng::Renderer>();
    for (int frame = 0; !heard.success && engine->time().time < kLimit; ++frame) {
      eng::InputFrame input;
      bot(*engine, input);
      engine->Frame(kFrame, input);
      if (frame % kFramesPerSample) continue;
      const eng::DrawCost c = eng::MeasureDrawCost(renderer, kWidth, kHeight);
      if (c.vertices > worstVertices.vertices) worstVertices = c;
      if (c.fragments > worstFragments.fragments) worstFragments = c;
      vertices += static_cast<double>(c.vertices);
      fragments += static_cast<double>(c.fragments);
      overdraw += c.overdraw;
      ++samples;
    }
  }
  const double n = std::max(samples, 1);
  state.counters["vertices"] = static_cast<double>(worstVertices.vertices);
  state.counters["fragments"] = static_cast<double>(worstFragments.fragments);
  state.counters["overdraw"] = worstFragments.overdraw;
  state.counters["interface"] = static_cast<double>(worstFragments.overlayFragments);
  state.counters["vertices_mean"] = vertices / n;
  state.counters["fragments_mean"] = fragments / n;
  state.counters["overdraw_mean"] = overdraw / n;
}
BENCHMARK(BM_IslandGpuWork)->DenseRange(1, 10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
