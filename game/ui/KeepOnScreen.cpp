#include "game/ui/KeepOnScreen.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace game {

void KeepOnScreen::Fields(eng::FieldList<KeepOnScreen>& f) {
  f("halfWidth", &KeepOnScreen::halfWidth)("margin", &KeepOnScreen::margin)("cam", &KeepOnScreen::cam)(
      "home", &KeepOnScreen::home);
}

void KeepOnScreen::Start() {
  cam = eng::MainCamera(engine());
  home = transform().localPosition();
}

float KeepOnScreen::Shift(const eng::Camera& camera, eng::Vec3 world) const {
  const eng::Vec3 right = camera.transform().right();
  const float half = halfWidth * transform().lossyScale().x;
  const eng::Vec3 left = camera.WorldToScreenPoint(world - right * half);
  const eng::Vec3 rightEdge = camera.WorldToScreenPoint(world + right * half);
  const float span = rightEdge.x - left.x;
  if (left.z <= 0 || rightEdge.z <= 0 || span <= 0) return 0;  // behind the camera or edge on
  const float width = camera.screenSize().x;
  // A sign whose middle is off the screen stays there: it belongs to a station out of
  // view and would only cover another sign.
  const float middle = (left.x + rightEdge.x) / 2;
  if (middle < 0 || middle > width) return 0;
  const float low = margin * width, high = width - margin * width;
  float pixels = 0;
  if (span >= high - low)
    pixels = (low + high) / 2 - middle;  // wider than the screen: centred
  else if (left.x < low)
    pixels = low - left.x;
  else if (rightEdge.x > high)
    pixels = high - rightEdge.x;
  return pixels * (2 * half) / span;
}

// After the camera rig has moved this frame, from the sign's own place each time, so it
// never drifts.
void KeepOnScreen::PreRender() {
  if (!cam) cam = eng::MainCamera(engine());
  eng::Transform* parent = transform().parent();
  const eng::Vec3 world = parent ? parent->TransformPoint(home) : home;
  const float shift = cam ? Shift(*cam, world) : 0;
  // Most frames the sign stays home: leave its transform clean then, so its world matrix
  // and draw slot are not redone for nothing.
  eng::Vec3 local = home;
  if (shift != 0) {
    const eng::Vec3 target = world + cam->transform().right() * shift;
    local = parent ? parent->InverseTransformPoint(target) : target;
  }
  if (local != transform().localPosition()) transform().SetLocalPosition(local);
}

}  // namespace game
