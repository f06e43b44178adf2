// The page's canvas and its WebGL2 context. The canvas's drawing buffer follows its CSS
// size times the device pixel ratio, checked every frame, so resizes, rotations and
// moves between screens all land. A lost context is noted so frames pause until the
// browser gives it back.
#pragma once
#include <stdexcept>
#include <utility>

namespace eng {

struct CanvasError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class WebCanvas {
 public:
  // Throws CanvasError when the browser has no WebGL2.
  WebCanvas();
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  // Matches the drawing buffer to the canvas's size on screen; false while it has none.
  bool FitToScreen();
  int width() const { return width_; }
  // Insets of the safe area (notches, rounded corners) in canvas pixels.
  const float* safeArea() const { return safe_; }  // left, top, right, bottom
  int height() const { return height_; }
  bool contextLost() const { return lost_; }
  void MarkLost() { lost_ = true; }
  void MarkRestored() {
    lost_ = false;
    restored_ = true;
  }
  // True once after the context came back: GPU objects must be made again.
  bool TakeRestored() { return std::exchange(restored_, false); }

 private:
  int context_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool lost_ = false;
  bool restored_ = false;
  float safe_[4] = {0, 0, 0, 0};
};

}  // namespace eng
