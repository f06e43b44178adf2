/*
 * Follows one pointer id from press to release and folds its events into a state that is read once
 * per frame.
 */
#include "engine/platform/PrimaryPointer.h"

namespace eng {

void PrimaryPointer::Press(int64_t id, Vec2 position) {
  if (active_) return;
  active_ = true;
  id_ = id;
  state_.down = true;
  state_.held = true;
  state_.position = position;
}

void PrimaryPointer::Move(int64_t id, Vec2 position) {
  if (active_ && id == id_) state_.position = position;
}

void PrimaryPointer::Release(int64_t id, Vec2 position) {
  if (!active_ || id != id_) return;
  active_ = false;
  state_.up = true;
  state_.held = false;
  state_.position = position;
}

void PrimaryPointer::Cancel() {
  if (active_) Release(id_, state_.position);
}

PointerState PrimaryPointer::TakeFrame() {
  PointerState frame = state_;
  // Only the one-frame flags are cleared; held and position carry over until an event changes
  // them.
  state_.down = false;
  state_.up = false;
  return frame;
}

}  // namespace eng
