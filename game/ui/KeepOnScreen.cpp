#include "game/ui/KeepOnScreen.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "game/ui/HudClearance.h"

namespace game {

void KeepOnScreen::Fields(eng::FieldList<KeepOnScreen>& f) {
  TIDY_FIELD(f, halfWidth);
  TIDY_FIELD(f, margin);
  TIDY_FIELD(f, fromOffScreen);
  TIDY_FIELD(f, cam);
  TIDY_FIELD(f, home);
}

void KeepOnScreen::Start() {
  cam = eng::MainCamera(engine());
  home = transform().localPosition();
  written_ = home;
}

// Every corner of its cards and of its texts' glyphs, moved as if the sign stood at `world`.
std::vector<eng::Vec3> KeepOnScreen::Corners(eng::Vec3 world) const {
  std::vector<eng::Vec3> corners;
  const eng::Vec3 offset = world - transform().position();
  for (const HudClearance* card : gameObject().GetComponentsInChildren<HudClearance>())
    for (float x : {-card->halfSize.x, card->halfSize.x})
      for (float y : {-card->halfSize.y, card->halfSize.y})
        corners.push_back(card->transform().TransformPoint({x, y, 0}) + offset);
  const eng::Renderer* renderer = engine().Get<eng::Renderer>();
  if (!renderer) return corners;
  // Hidden texts too: the clearance hides a cut one, and it must still be brought in.
  for (const eng::TextLabel* label : gameObject().GetComponentsInChildren<eng::TextLabel>(true)) {
    if (!label->gameObject().activeInHierarchy()) continue;
    for (const eng::Mat4& quad : renderer->GlyphQuads(*label))
      for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f}) corners.push_back(eng::Vec3(quad * eng::Vec4(x, y, 0, 1)) + offset);
  }
  return corners;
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
  if (!fromOffScreen && (middle < 0 || middle > width)) return 0;
  // Its card, or its cards and texts where they reach farther (a counter that grew a
  // digit, a name in a longer language, a title standing higher up).
  float lo = left.x, hi = rightEdge.x;
  for (const eng::Vec3& corner : Corners(world)) {
    const eng::Vec3 p = camera.WorldToScreenPoint(corner);
    if (p.z <= 0) continue;
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  const float low = margin * width, high = width - margin * width;
  float pixels = 0;
  if (hi - lo >= high - low)
    pixels = (low + high) / 2 - (lo + hi) / 2;  // wider than the screen: centred
  else if (lo < low)
    pixels = low - lo;
  else if (hi > high)
    pixels = high - hi;
  return pixels * (2 * half) / span;
}

// After the camera rig has moved this frame, from the sign's own place each time, so it
// never drifts.
void KeepOnScreen::PreRender() {
  // Someone else moved it since (a gate's label flying off): it is theirs now.
  if (transform().localPosition() != written_) return;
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
  written_ = local;
}

}  // namespace game
