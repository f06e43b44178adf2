/*
 * Smooths frame times, then lets only an unbroken run of slow or fast averages move the adaptive
 * scale, which multiplies a cap recomputed every call.
 */
#include "engine/render/SceneScaler.h"

#include <algorithm>
#include <cmath>

namespace eng {

float SceneScaler::Update(double frameMs, double targetMs, int width, int height, double devicePixelRatio) {
  const double pixels = std::max(1.0, double(width) * double(height));
  // Square root because the scale applies to both axes: twice the budget's pixels gives 0.71.
  cap_ = float(std::min(
      {1.0, double(maxPixelRatio) / std::max(devicePixelRatio, 1e-3), std::sqrt(double(pixelBudget) / pixels)}));
  // A short average, so one hitch (a scene load, a tab switch) moves nothing.
  average_ = average_ < 0 ? frameMs : average_ * 0.8 + frameMs * 0.2;
  if (average_ > targetMs * 1.25) {
    fast_ = 0;
    if (++slow_ >= slowFramesToStepDown) {
      adaptive_ = std::max(lowest, adaptive_ * step);
      slow_ = 0;
    }
  } else if (average_ < targetMs * 1.05) {
    slow_ = 0;
    if (++fast_ >= fastFramesToStepUp) {
      adaptive_ = std::min(1.0f, adaptive_ / step);
      fast_ = 0;
    }
  } else {
    // Between 1.05 and 1.25 times the target both runs restart, so the scale holds steady.
    slow_ = fast_ = 0;
  }
  return scale();
}

}  // namespace eng
