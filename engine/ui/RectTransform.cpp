/*
 * Computes layout on demand from the parent chain and keeps no result here, so a change to an
 * ancestor shows at the next call. FrameOf climbs to the root canvas, whose own frame ends the
 * recursion, and LayoutChild is applied at each level on the way back. A frame's rectangle has the
 * pivot at its origin, and toCanvas takes it to the canvas. The setters solve the same equations
 * backwards.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {
namespace {

UiRect AnchorBox(const UiFrame& parent, const GameObject& child, const RectTransform* rt,
                 const CanvasMetrics& metrics) {
  if (child.GetComponent<SafeArea>()) {
    Affine2 toParent = glm::inverse(parent.toCanvas);
    // The safe rectangle is in canvas units, so it is brought into the parent's frame. A mirrored
    // or turned parent can swap the corners, so min and max are taken again.
    Vec2 a = Apply(toParent, metrics.safe.min), b = Apply(toParent, metrics.safe.max);
    return {glm::min(a, b), glm::max(a, b)};
  }
  const UiRect& p = parent.rect;
  // A parent spanning 0 to 400 with anchors 0.25 and 0.75 gives 100 to 300. Equal anchors give an
  // empty box, leaving the size to sizeDelta alone.
  return {p.min + rt->anchorMin * p.size(), p.min + rt->anchorMax * p.size()};
}

// The Transform's rotation and scale, flattened onto the screen plane.
Affine2 LinearPart(const Transform& t) {
  glm::mat3 r = glm::mat3_cast(t.localRotation());
  Vec3 s = t.localScale();
  Affine2 m(1);
  // The columns are the rotated x and y axes with depth dropped, so a turn about x or y narrows
  // the element.
  m[0] = glm::vec3(r[0][0] * s.x, r[0][1] * s.x, 0);
  m[1] = glm::vec3(r[1][0] * s.y, r[1][1] * s.y, 0);
  return m;
}

CanvasMetrics DefaultMetrics() { return ComputeCanvasMetrics(Screen{}); }

struct ParentInfo {
  UiFrame frame;
  CanvasMetrics metrics;
};

ParentInfo ParentFrameOf(const GameObject& object) {
  Transform* parent = object.transform().parent();
  if (parent) {
    if (Canvas* canvas = RootCanvasOf(parent->gameObject())) {
      // FrameOf has a value here, since the parent was just found to be under a canvas.
      return {*FrameOf(parent->gameObject()), canvas->metrics()};
    }
  }
  CanvasMetrics m = DefaultMetrics();
  return {{{Vec2(0), m.size}, Affine2(1)}, m};
}

}  // namespace

Canvas* RootCanvasOf(const GameObject& object) {
  Canvas* found = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

UiFrame LayoutChild(const UiFrame& parent, const GameObject& child, const CanvasMetrics& metrics) {
  const RectTransform* rt = child.GetComponent<RectTransform>();
  if (!rt) return parent;
  UiRect box = AnchorBox(parent, child, rt, metrics);
  Vec2 size = box.size() + rt->sizeDelta;
  Vec2 pivotPos = box.min + box.size() * rt->pivot + rt->anchoredPosition;
  UiFrame f;
  // With an anchor box of 100 to 300, sizeDelta 20 and pivot 0.5, the size is 220, the rectangle
  // runs from -110 to 110 and the pivot sits at 200.
  f.rect = {-rt->pivot * size, (Vec2(1) - rt->pivot) * size};
  // Applied right to left: scale and rotation about the pivot, then the move to its place, then
  // the parent. Another order would swing the element about the parent's origin.
  f.toCanvas = parent.toCanvas * Translation(pivotPos) * LinearPart(child.transform());
  return f;
}

std::optional<UiFrame> FrameOf(const GameObject& object) {
  Canvas* root = RootCanvasOf(object);
  if (!root) return std::nullopt;
  if (&root->gameObject() == &object) return root->frame();
  Transform* parent = object.transform().parent();
  // The object is not the root but lies under it, so it has a parent and that parent has a frame.
  return LayoutChild(*FrameOf(parent->gameObject()), object, root->metrics());
}

UiFrame RectTransform::frame() const {
  ParentInfo p = ParentFrameOf(gameObject());
  return LayoutChild(p.frame, gameObject(), p.metrics);
}

namespace {
// All four corners are needed, as after a rotation any of them can be the extreme one.
UiRect Bounds(const Affine2& m, const UiRect& r) {
  Vec2 corners[4] = {Apply(m, r.min), Apply(m, r.max), Apply(m, {r.min.x, r.max.y}), Apply(m, {r.max.x, r.min.y})};
  UiRect out{corners[0], corners[0]};
  for (Vec2 c : corners) {
    out.min = glm::min(out.min, c);
    out.max = glm::max(out.max, c);
  }
  return out;
}
}  // namespace

UiRect RectTransform::canvasRect() const {
  UiFrame f = frame();
  return Bounds(f.toCanvas, f.rect);
}

UiRect RectTransform::pixelRect() const {
  ParentInfo p = ParentFrameOf(gameObject());
  UiFrame f = LayoutChild(p.frame, gameObject(), p.metrics);
  return Bounds(p.metrics.canvasToPixels() * f.toCanvas, f.rect);
}

void RectTransform::SetSize(Vec2 size) {
  ParentInfo p = ParentFrameOf(gameObject());
  // Solves size = anchor box + sizeDelta; the element's own scale is not taken into account.
  sizeDelta = size - AnchorBox(p.frame, gameObject(), this, p.metrics).size();
}

Vec2 RectTransform::pivotOnCanvas() const { return Apply(frame().toCanvas, Vec2(0)); }

void RectTransform::SetPivotOnCanvas(Vec2 canvasPoint) {
  ParentInfo p = ParentFrameOf(gameObject());
  UiRect box = AnchorBox(p.frame, gameObject(), this, p.metrics);
  // Needs a parent frame that can be inverted, so no ancestor scaled to zero.
  Vec2 inParent = Apply(glm::inverse(p.frame.toCanvas), canvasPoint);
  anchoredPosition = inParent - (box.min + box.size() * pivot);
}

bool RectTransform::Contains(Vec2 canvasPoint) const {
  UiFrame f = frame();
  // Tests in the element's own frame, so a rotated element is hit by its true shape, not its
  // bounds.
  return f.rect.Contains(Apply(glm::inverse(f.toCanvas), canvasPoint));
}

}  // namespace eng
