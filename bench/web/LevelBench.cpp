// The game's side of `make bench-web --level`: level 1 with its meadow laid out densely
// (bench/DenseLevel.h), set up as the browser build sets the game up, at fixed 1/60 s
// frames as bench/level_bench.cpp runs it natively, so the two play the same frames.
// ?level=collect: the autoplay bot collects among some 20,000 pieces; ?level=idle: the
// same level left alone; ?level=bare: left alone with a bare meadow. The first
// ?warmFrames=F frames (and the laying out) are not reported; then, once the driver
// starts the window, the next ?frames=N game frames are handed to the page's harness
// (pages/harness.js): the time of each game frame and of the bot's choice, and of each
// GL submission. Once warm, each animation frame runs one game frame and one draw, as
// the game runs (?paced=0: game frames back to back for half a second and one draw, a
// hot loop whose draw follows some 40 frames' changes). SwiftShader takes about a second
// a draw of so many pieces, so the warm-up runs back to back either way.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "apps/autoplay/Autoplay.h"
#include "apps/tidyisles/GameSetup.h"
#include "bench/DenseLevel.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "bench/web/BenchCanvas.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/pieces/Spawner.h"

namespace {

struct LevelParams {
  int width = 720, height = 1280;
  bool play = true;
  float step = benchscene::kDenseMeadowStep;
  int warmFrames = 600;
  int frames = 1200;
  bool paced = true;
};

LevelParams ReadParams() {
  LevelParams p;
  p.width = EM_ASM_INT({ return BENCH_PARAMS.w; });
  p.height = EM_ASM_INT({ return BENCH_PARAMS.h; });
  const int mode = EM_ASM_INT({
    const level = BENCH_PARAMS.level;
    return level === 'bare' ? 2 : level === 'idle' ? 1 : 0;
  });
  p.play = mode == 0;
  if (mode == 2) p.step = benchscene::kBareMeadowStep;
  p.warmFrames = EM_ASM_INT({ return BENCH_PARAMS.warmFrames; });
  p.frames = EM_ASM_INT({ return BENCH_PARAMS.frames; });
  p.paced = EM_ASM_INT({ return BENCH_PARAMS.paced ? 1 : 0; }) != 0;
  return p;
}

class LevelBench {
 public:
  explicit LevelBench(const LevelParams& p) : params_(p) {
    tidy::GameConfig config;
    config.assetsDir = "/assets";
    config.platform.name = "web";
    tidy::SetUpGame(engine_, config);
    engine_.screen().width = p.width;
    engine_.screen().height = p.height;
    tidy::LoadSceneFileNow(engine_, benchscene::WriteLevel1("/assets", p.step, "/tmp/level1-bench.json"));
    // Kept from the load: nothing scene-wide is searched per frame.
    meadow_ = engine_.activeScene().FindObjectOfType<game::Spawner>();
  }

  bool Start() {
    if (!benchweb::StartCanvas(params_.width, params_.height, gl_, "game")) return false;
    emscripten_request_animation_frame_loop(&LevelBench::Tick, this);
    return true;
  }

 private:
  static EM_BOOL Tick(double nowMs, void* self) {
    static_cast<LevelBench*>(self)->Frame(nowMs);
    return EM_TRUE;
  }

  // Game frames for a slice of time (or one, once warm and paced), then one draw.
  void Frame(double nowMs) {
    constexpr double kSliceMs = 500;
    const double sliceStart = emscripten_get_now();
    do {
      if (!Warm()) {
        GameFrame();
        continue;
      }
      if (Recording()) Report(nowMs, GameFrame());
      else if (params_.paced) GameFrame();
      else break;
      if (params_.paced) break;
    } while (emscripten_get_now() - sliceStart < kSliceMs);
    const double drawStart = emscripten_get_now();
    glViewport(0, 0, params_.width, params_.height);
    gl_.Draw(*engine_.Get<eng::Renderer>(), params_.width, params_.height);
    const double drawMs = emscripten_get_now() - drawStart;
    if (Warm()) EM_ASM({
      __bench.ready = true;
      if (__bench.rec) __benchDraw($0);
    }, drawMs);
  }

  struct Times {
    double botMs, frameMs;
  };
  Times GameFrame() {
    const double started = emscripten_get_now();
    eng::InputFrame input;
    if (params_.play) BotInput(input);
    const double decided = emscripten_get_now();
    engine_.Frame(1.0f / 60, input);
    ++frames_;
    return {decided - started, emscripten_get_now() - decided};
  }

  // Apart, so a profile of the game's frame can leave the bot out.
  [[gnu::noinline]] void BotInput(eng::InputFrame& input) { bot_(engine_, input); }

  // Laid out, then a few seconds of play, so the character is among the pieces.
  bool Warm() const { return frames_ >= params_.warmFrames && !(meadow_ && meadow_->Creating()); }
  // The window's frames: from the driver's start, for as many frames as asked.
  bool Recording() const {
    return reported_ < params_.frames && EM_ASM_INT({ return __bench.rec ? 1 : 0; }) != 0;
  }
  void Report(double nowMs, Times t) {
    ++reported_;
    const int pieces = meadow_ ? static_cast<int>(meadow_->Pieces().size()) : 0;
    EM_ASM({
      __bench.info.pieces = $4;
      __benchFrame($0, $1, $1, $2, $3);
    }, nowMs, t.frameMs, gl_.drawCallsLastFrame(), t.botMs, pieces);
  }

  LevelParams params_;
  eng::Engine engine_;
  eng::GlRenderer gl_;
  tidy::Autoplay bot_;
  game::Spawner* meadow_ = nullptr;
  int frames_ = 0;
  int reported_ = 0;
};

}  // namespace

int main() {
  static std::unique_ptr<LevelBench> bench;
  bench = std::make_unique<LevelBench>(ReadParams());
  if (!bench->Start()) return 1;
  return 0;
}
