// Where an interface element sits, relative to its parent element (or the canvas):
// anchors (fractions of the parent's rectangle), a pivot (fraction of its own), the
// pivot's offset from the anchor point, and the size beyond the anchors' span.
//
//   anchor box      = parent rect between anchorMin and anchorMax
//   size            = anchor box size + sizeDelta
//   pivot position  = anchor box point at `pivot` + anchoredPosition
//
// All in canvas units with y up. The object's Transform contributes its local scale and
// rotation (about the pivot, inherited by children), so an Animator that pulses or spins
// an element just works; the Transform's local position is not used by the layout.
// An object under a canvas without a RectTransform passes its parent's frame through.
#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"

namespace eng {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100, 100};

  static void Fields(FieldList<RectTransform>& f) {
    f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)("pivot", &RectTransform::pivot)(
        "anchoredPosition", &RectTransform::anchoredPosition)("sizeDelta", &RectTransform::sizeDelta);
  }

  // Computed from the parent chain at each call; an element outside any canvas lays out
  // against a default 1080 x 1920 screen.
  UiFrame frame() const;
  Vec2 size() const { return frame().rect.size(); }
  // The element's bounds on the canvas (y up) and on the screen (pixels, y down),
  // rotation and scale included.
  UiRect canvasRect() const;
  UiRect pixelRect() const;
  // Keeps the anchors and changes sizeDelta so the element gets this size.
  void SetSize(Vec2 size);
  // The pivot's place on the canvas, and moving the element so the pivot lands on a point.
  Vec2 pivotOnCanvas() const;
  void SetPivotOnCanvas(Vec2 canvasPoint);
  bool Contains(Vec2 canvasPoint) const;
};

// The canvas an object belongs to: the top-most Canvas among it and its ancestors.
Canvas* RootCanvasOf(const GameObject& object);

// Frame of a child laid out in its parent's frame (the parent's own, for a child
// without a RectTransform).
UiFrame LayoutChild(const UiFrame& parent, const GameObject& child, const CanvasMetrics& metrics);
// Frame of any object of an interface; nothing for an object outside every canvas.
std::optional<UiFrame> FrameOf(const GameObject& object);

}  // namespace eng
