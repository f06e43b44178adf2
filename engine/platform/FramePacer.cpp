#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace eng {

namespace {
// How late a frame may start before the schedule restarts from it.
constexpr double kMaxLatePeriods = 2;
// A display refresh this close before the due time runs the frame: refreshes come a
// little early or late around each period.
constexpr double kRefreshSlack = 0.002;
}  // namespace

double FramePacer::WaitBeforeFrame(double now, int targetFrameRate) {
  if (targetFrameRate <= 0) return 0;
  if (due_ < 0) due_ = now;
  const double start = std::max(now, due_);
  const double wait = start - now;
  Advance(start, 1.0 / targetFrameRate);
  return wait;
}

bool FramePacer::FrameDue(double now, int targetFrameRate) {
  if (targetFrameRate <= 0) return true;
  if (due_ < 0) due_ = now;
  if (now + kRefreshSlack < due_) return false;
  Advance(now, 1.0 / targetFrameRate);
  return true;
}

void FramePacer::Advance(double start, double period) {
  due_ = start - due_ > kMaxLatePeriods * period ? start + period : due_ + period;
}

}  // namespace eng
