/*
 * Works out how a reference layout maps onto the current screen, and enters live canvases in the
 * UiSystem. Metrics are computed afresh on each call, so they follow the screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace eng {

CanvasMetrics ComputeCanvasMetrics(const Screen& screen, const CanvasScaling& scaling) {
  CanvasMetrics m;
  // At least one pixel a side keeps the logarithms and divisions finite.
  Vec2 pixels(std::max(screen.width, 1), std::max(screen.height, 1));
  Vec2 reference = glm::max(scaling.referenceResolution, Vec2(1));
  float logW = std::log2(pixels.x / reference.x);
  float logH = std::log2(pixels.y / reference.y);
  if (scaling.mode == CanvasScaleMode::Expand) {
    m.scale = std::exp2(std::min(logW, logH));
  } else {
    float match = std::clamp(scaling.matchWidthOrHeight, 0.0f, 1.0f);
    // With width ratio 2, height ratio 0.5 and match 0.5, the logs 1 and -1 blend to 0, so the
    // scale is 1.
    m.scale = std::exp2(logW + (logH - logW) * match);
  }
  m.screenPixels = pixels;
  m.size = pixels / m.scale;
  // Safe insets are in pixels from each edge; canvas y is up, so "top" is the max side.
  m.safe.min = Vec2(screen.safeLeft, screen.safeBottom) / m.scale;
  m.safe.max = m.size - Vec2(screen.safeRight, screen.safeTop) / m.scale;
  // Insets larger than the screen collapse the safe area to zero size instead of inverting it.
  m.safe.max = glm::max(m.safe.max, m.safe.min);
  return m;
}

void Canvas::OnEnable() {
  if (auto* ui = engine().Get<UiSystem>()) ui->AddCanvas(this);
}

void Canvas::OnDisable() {
  if (auto* ui = engine().Get<UiSystem>()) ui->RemoveCanvas(this);
}

CanvasMetrics Canvas::metrics() const {
  return ComputeCanvasMetrics(gameObject().engine().screen(), {referenceResolution, scaleMode, matchWidthOrHeight});
}

UiFrame Canvas::frame() const { return {{Vec2(0), metrics().size}, Affine2(1)}; }

}  // namespace eng
