// The live interface flattened for one frame: every active element of every canvas, in
// drawing order (canvases by sortOrder, then hierarchy order, parents before children),
// with its frame on the canvas and the tint it inherits from a pressed or disabled
// button. Hit testing walks the same list backwards, so what is drawn on top is hit.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng {

struct UiElement {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;
  CanvasMetrics metrics;  // of its canvas
  UiFrame frame;
  Graphic* graphic = nullptr;  // the object's image or label, if any
  Color tint = Color::White();
};

std::vector<UiElement> CollectElements(const std::vector<Canvas*>& canvases);
// The top-most active, enabled raycast target containing the screen pixel (y down), if
// any. Each canvas reads the pixel in its own units.
GameObject* HitTest(const std::vector<UiElement>& elements, Vec2 pixel);

}  // namespace eng
