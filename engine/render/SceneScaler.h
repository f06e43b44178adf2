// How sharp the 3D scene is drawn: a fraction of the framebuffer's size, so a phone's
// GPU is not asked to fill 3x its screen's pixels. The interface and its text always
// draw at full resolution on top.
//
//   SceneScaler scaler;
//   float s = scaler.Update(frameMs, targetMs, width, height, devicePixelRatio);
//   // draw the scene at width * s by height * s, then stretch it over the screen
//
// The scale is capped by a pixel ratio (at most maxPixelRatio scene pixels per CSS
// pixel) and a pixel budget; under that cap it steps down while frames run over their
// budget and steps back up once they have kept within it for a while.
#pragma once
#include <cstdint>

namespace eng {

class SceneScaler {
 public:
  float maxPixelRatio = 2;
  int64_t pixelBudget = 1440 * 3120 / 2;  // scene pixels at most
  float lowest = 0.5f;                    // of the cap
  float step = 0.85f;
  int slowFramesToStepDown = 20;
  int fastFramesToStepUp = 120;

  // One frame: the time since the last one and the time it should take; returns the
  // scale to draw the next with.
  float Update(double frameMs, double targetMs, int width, int height, double devicePixelRatio);
  float scale() const { return cap_ * adaptive_; }
  float cap() const { return cap_; }

 private:
  float cap_ = 1;
  float adaptive_ = 1;
  double average_ = -1;
  int slow_ = 0, fast_ = 0;
};

}  // namespace eng
