// What a frame asks of the GPU, counted on the CPU from the last build's draw list and
// overlay, for benchmarks and tests (no GPU needed):
//   vertices:  the vertex shader's runs, one per index of each instance a draw spans
//              (empty slots included: they are submitted all the same);
//   fragments: the pixels the triangles cover on a screen of the given size, after the
//              backend's back-face culling and clipping but before any depth test, so
//              every layer of overlapping surfaces counts (a pixel shaded and then hidden
//              still cost its shading);
//   overdraw:  fragments per screen pixel.
//   eng::DrawCost c = eng::MeasureDrawCost(*engine.Get<eng::Renderer>(), 720, 1280);
#pragma once
#include <cstdint>

namespace eng {

class Renderer;

struct DrawCost {
  int64_t vertices = 0;
  int64_t fragments = 0;
  int64_t overlayFragments = 0;  // of them, the interface's
  double overdraw = 0;
};

// The overlay's pixels are the engine's screen, stretched to width x height as drawn.
DrawCost MeasureDrawCost(const Renderer& renderer, int width, int height);

}  // namespace eng
