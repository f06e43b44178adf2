/*
 * Walks each canvas's object tree depth first, handing the parent's frame and tint down and
 * appending a parent before its children. The hit test reads that list from the back, so it relies
 * on this order and on frames that already include a press shrink. Nothing is kept between calls.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// A pressed button shrinks about its pivot (the frame's origin).
UiFrame PressedLook(const UiFrame& f, float scale) {
  UiFrame out = f;
  Affine2 s(1);
  s[0][0] = s[1][1] = scale;
  // Multiplying on the right scales in local space before placing: at scale 0.9, local (10, 0)
  // lands where (9, 0) did and (0, 0) stays put.
  out.toCanvas = f.toCanvas * s;
  return out;
}

void Walk(GameObject& object, Canvas& canvas, const CanvasMetrics& metrics, const UiFrame& parent, Color tint,
          bool isRoot, std::vector<UiElement>& out) {
  // Returning here drops the whole subtree, even children that are active themselves.
  if (object.destroyed() || !object.activeSelf()) return;
  UiFrame frame = isRoot ? parent : LayoutChild(parent, object, metrics);
  if (const Button* b = object.GetComponent<Button>(); b && b->enabled()) {
    if (!b->interactable) {
      // The tint is this call's own copy, so the change reaches descendants but not siblings.
      tint = Tinted(tint, b->disabledTint);
    } else if (b->pressed()) {
      tint = Tinted(tint, b->pressedTint);
      frame = PressedLook(frame, b->pressedScale);
    }
  }
  out.push_back({&object, &canvas, metrics, frame, object.GetComponent<Graphic>(), tint});
  for (Transform* child : object.transform().children())
    Walk(child->gameObject(), canvas, metrics, frame, tint, false, out);
}

}  // namespace

std::vector<UiElement> CollectElements(const std::vector<Canvas*>& canvases) {
  std::vector<UiElement> out;
  for (Canvas* c : canvases) Walk(c->gameObject(), *c, c->metrics(), c->frame(), Color::White(), true, out);
  return out;
}

GameObject* HitTest(const std::vector<UiElement>& elements, Vec2 pixel) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    const Graphic* g = it->graphic;
    if (!g || !g->enabled() || !g->raycastTarget) continue;
    if (glm::determinant(it->frame.toCanvas) == 0) continue;  // scaled to nothing
    Vec2 local = Apply(glm::inverse(it->frame.toCanvas), it->metrics.PixelToCanvas(pixel));
    if (it->frame.rect.Contains(local)) return it->object;
  }
  return nullptr;
}

}  // namespace eng
