// The scene of the browser comparison (bench/web/pages/scene.js): N boxes in a cube
// grid round the origin, each its own colour, all in view of a camera that fits the
// grid into the narrower field of view; each box turned every frame by its own
// Animator, all sharing one controller, or (still) none turned at all. The browser
// bench (bench/web/BoxesBench.cpp) and the native animator benchmarks build it alike.
#pragma once
#include "engine/core/Scene.h"

namespace benchscene {

struct BoxSceneSize {
  int boxes = 10000;
  int width = 720, height = 1280;  // the screen, for the camera's fit
  bool still = false;
};

void BuildBoxScene(eng::Scene& scene, const BoxSceneSize& size);

}  // namespace benchscene
