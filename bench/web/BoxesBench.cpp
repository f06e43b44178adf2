// The engine's side of `make bench-web`: the box scene (bench/BoxScene.h) of the page's
// ?n=N&w=W&h=H, moving or with ?still=1 not. Each animation frame runs a whole engine
// frame and the GL backend's draw, and hands the page's harness (pages/harness.js) the
// time they took.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "bench/BoxScene.h"
#include "engine/anim/AnimModule.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "bench/web/BenchCanvas.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

benchscene::BoxSceneSize ReadParams() {
  return {EM_ASM_INT({ return BENCH_PARAMS.n; }), EM_ASM_INT({ return BENCH_PARAMS.w; }),
          EM_ASM_INT({ return BENCH_PARAMS.h; }), EM_ASM_INT({ return BENCH_PARAMS.still ? 1 : 0; }) != 0};
}

class BoxesBench {
 public:
  explicit BoxesBench(const benchscene::BoxSceneSize& p) : params_(p) {
    eng::InstallRender(engine_);
    eng::InstallAnim(engine_);
    engine_.screen().width = p.width;
    engine_.screen().height = p.height;
    benchscene::BuildBoxScene(engine_.NewScene("Boxes"), p);
  }

  bool Start() {
    if (!benchweb::StartCanvas(params_.width, params_.height, gl_, "engine")) return false;
    emscripten_request_animation_frame_loop(&BoxesBench::Tick, this);
    return true;
  }

 private:
  static EM_BOOL Tick(double nowMs, void* self) {
    static_cast<BoxesBench*>(self)->Frame(nowMs);
    return EM_TRUE;
  }

  void Frame(double nowMs) {
    const float dt = lastMs_ < 0 ? 1.0f / 60 : static_cast<float>((nowMs - lastMs_) / 1000);
    lastMs_ = nowMs;
    const double started = emscripten_get_now();
    engine_.Frame(dt);
    const double updated = emscripten_get_now();
    glViewport(0, 0, params_.width, params_.height);
    gl_.Draw(*engine_.Get<eng::Renderer>(), params_.width, params_.height);
    const double ended = emscripten_get_now();
    EM_ASM({ __benchFrame($0, $1, $2, $3); }, nowMs, ended - started, updated - started, gl_.drawCallsLastFrame());
  }

  benchscene::BoxSceneSize params_;
  eng::Engine engine_;
  eng::GlRenderer gl_;
  double lastMs_ = -1;
};

}  // namespace

int main() {
  static std::unique_ptr<BoxesBench> bench;
  bench = std::make_unique<BoxesBench>(ReadParams());
  if (!bench->Start()) return 1;
  return 0;
}
