// The engine's side of `make bench-web`: the scene of pages/scene.js (N boxes in a cube
// grid, each its own colour, all in view) built from engine objects, each box turned
// every frame by its own Animator (all sharing one controller), or with ?still=1 none
// turned at all. Each animation frame runs a whole engine frame and the GL backend's
// draw, and hands the page's harness (pages/harness.js) the time they took.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/anim/AnimModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

using eng::Vec3;

// The same numbers as pages/scene.js.
constexpr float kCube = 0.5f, kSpacing = 1.0f;

uint32_t Hash(uint32_t i) {
  uint32_t h = (i ^ 0x9e3779b9u) * 0x85ebca6bu;
  h = (h ^ (h >> 13)) * 0xc2b2ae35u;
  return h ^ (h >> 16);
}

int Side(int n) { return static_cast<int>(std::ceil(std::cbrt(static_cast<double>(n)) - 1e-9)); }

struct Params {
  int n, width, height;
  bool still;
};

Params ReadParams() {
  return {EM_ASM_INT({ return BENCH_PARAMS.n; }), EM_ASM_INT({ return BENCH_PARAMS.w; }),
          EM_ASM_INT({ return BENCH_PARAMS.h; }), EM_ASM_INT({ return BENCH_PARAMS.still ? 1 : 0; }) != 0};
}

// A full turn a second about y, tipping over x and back on the way.
std::shared_ptr<eng::AnimatorController> Spin() {
  return std::make_shared<eng::AnimatorController>(eng::AnimatorController::FromJson(eng::Json::parse(R"({
    "states": [{"name": "Spin", "loop": true, "length": 1, "tracks": [
      {"property": "rotation", "keys": [[0, [0, 0, 0]], [0.25, [40, 90, 0]], [0.5, [0, 180, 0]],
                                        [0.75, [-40, 270, 0]], [1, [0, 360, 0]]]}]}]})")));
}

// The camera of scene.js: the grid's bounding sphere fits the narrower field of view.
void AddCamera(eng::Scene& scene, const Params& p) {
  const double radius = Side(p.n) * kSpacing * std::sqrt(3.0) / 2, fov = 50;
  const double halfV = fov * M_PI / 360, halfH = std::atan(std::tan(halfV) * p.width / p.height);
  const double distance = radius / std::sin(std::min(halfV, halfH));
  const Vec3 eye = glm::normalize(Vec3(0.35f, 0.45f, 1.0f)) * static_cast<float>(distance);
  eng::GameObject* camera = scene.CreateObject("Main Camera");
  camera->transform().SetPosition(eye);
  camera->transform().LookAt(Vec3(0));
  auto* view = camera->AddComponent<eng::Camera>();
  view->isMain = true;
  view->fieldOfView = static_cast<float>(fov);
  view->nearClipPlane = 0.1f;
  view->farClipPlane = 1000;
  view->backgroundColor = eng::Color(0, 0, 0, 1);
  eng::GameObject* sun = scene.CreateObject("Sun");
  sun->transform().LookAt(-Vec3(1, 2, 3));
  sun->AddComponent<eng::Light>();
}

void AddBoxes(eng::Scene& scene, const Params& p) {
  const std::shared_ptr<eng::AnimatorController> spin = p.still ? nullptr : Spin();
  eng::MeshSpec shape;
  shape.shape = "box";
  shape.size = Vec3(kCube);
  const int side = Side(p.n);
  const float o = (side - 1) * 0.5f;
  for (int i = 0; i < p.n; ++i) {
    eng::GameObject* box = scene.CreateObject("Box");
    box->transform().SetLocalPosition(
        Vec3(i % side - o, (i / side) % side - o, i / (side * side) - o) * kSpacing);
    auto* renderer = box->AddComponent<eng::MeshRenderer>();
    renderer->SetMesh(shape);
    const uint32_t hc = Hash(static_cast<uint32_t>(i) + 7777);
    renderer->material().color = eng::Color(0.1f + 0.9f * (hc & 255) / 255.0f, 0.1f + 0.9f * ((hc >> 8) & 255) / 255.0f,
                                            0.1f + 0.9f * ((hc >> 16) & 255) / 255.0f, 1);
    if (!spin) continue;
    auto* animator = box->AddComponent<eng::Animator>();
    animator->SetController(spin);
    animator->speed = 0.2f + (Hash(static_cast<uint32_t>(i)) & 1023) / 1023.0f;
  }
}

class BoxesBench {
 public:
  explicit BoxesBench(const Params& p) : params_(p) {
    eng::InstallRender(engine_);
    eng::InstallAnim(engine_);
    engine_.screen().width = p.width;
    engine_.screen().height = p.height;
    eng::Scene& scene = engine_.NewScene("Boxes");
    AddCamera(scene, p);
    AddBoxes(scene, p);
  }

  bool Start() {
    emscripten_set_canvas_element_size("#canvas", params_.width, params_.height);
    emscripten_set_element_css_size("#canvas", params_.width, params_.height);
    // The context three.js makes by default.
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    std::string error = "no WebGL2 context";
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS ||
        !gl_.Init(&error)) {
      std::printf("boxes bench: %s\n", error.c_str());
      EM_ASM({ __bench.info.error = 'context creation failed'; });
      return false;
    }
    EM_ASM({
      __glInfo(GL.currentContext.GLctx);
      __bench.info.impl = 'engine';
    });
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

  Params params_;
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
