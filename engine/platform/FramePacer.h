// Paces frames to the game's target frame rate.
//
// Each frame is due one period after the previous one was due, so short waits that
// overshoot a little do not add up into a slower rate. After a stall (a slow frame, a
// window dragged) the schedule restarts from now rather than racing to catch up.
#pragma once

namespace eng {

class FramePacer {
 public:
  // Seconds to wait before the next frame, given the time now (seconds, any origin).
  // A target of 0 or less means unpaced: never wait.
  double WaitBeforeFrame(double now, int targetFrameRate);
  // Whether a display refresh at `now` should run a frame (browsers call back at the
  // display's rate, which may be faster than the target).
  bool FrameDue(double now, int targetFrameRate);

 private:
  // The frame starting at `start` was due at due_: set when the next one is due.
  void Advance(double start, double period);
  double due_ = -1;
};

}  // namespace eng
