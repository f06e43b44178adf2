// The root of a screen interface: a portrait reference layout (1080 x 1920 by default)
// scaled to the screen. Expand (the default) matches the screen's width on screens
// taller than the reference and its height on wider ones, so the whole reference
// layout always fits and the extra room goes to the long side. MatchWidthOrHeight
// blends, in log space, between matching the width (0) and the height (1).
// Elements are the Canvas object's descendants; several canvases draw in sortOrder,
// then hierarchy order.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Reflect.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

// How the reference layout maps onto one screen.
struct CanvasMetrics {
  float scale = 1;        // screen pixels per canvas unit
  Vec2 size{1080, 1920};  // the whole screen, in canvas units
  UiRect safe;            // the safe area, in canvas coordinates
  Vec2 screenPixels{1080, 1920};

  Vec2 PixelToCanvas(Vec2 pixel) const { return {pixel.x / scale, (screenPixels.y - pixel.y) / scale}; }
  Vec2 CanvasToPixel(Vec2 canvas) const { return {canvas.x * scale, screenPixels.y - canvas.y * scale}; }
  Affine2 canvasToPixels() const {
    Affine2 m(1);
    m[0] = glm::vec3(scale, 0, 0);
    m[1] = glm::vec3(0, -scale, 0);
    m[2] = glm::vec3(0, screenPixels.y, 1);
    return m;
  }
};

enum class CanvasScaleMode { Expand, MatchWidthOrHeight };
TIDY_ENUM_NAMES(CanvasScaleMode, "Expand", "MatchWidthOrHeight")

struct CanvasScaling {
  Vec2 referenceResolution{1080, 1920};
  CanvasScaleMode mode = CanvasScaleMode::Expand;
  float matchWidthOrHeight = 0;
};

CanvasMetrics ComputeCanvasMetrics(const Screen& screen, const CanvasScaling& scaling = {});

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  float matchWidthOrHeight = 0;
  int sortOrder = 0;

  static void Fields(FieldList<Canvas>& f) {
    f("referenceResolution", &Canvas::referenceResolution)("scaleMode", &Canvas::scaleMode)(
        "matchWidthOrHeight", &Canvas::matchWidthOrHeight)("sortOrder", &Canvas::sortOrder);
  }

  // A live canvas joins the engine's UiSystem, so the interface never searches scenes.
  void OnEnable() override;
  void OnDisable() override;

  CanvasMetrics metrics() const;
  UiFrame frame() const;  // the whole screen, origin bottom-left
};

}  // namespace eng
