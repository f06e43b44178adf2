/*
 * Holds a value in 0..1 and shows it through the anchors of the fill and handle. A drag goes
 * through DragTo to SetValue, which clamps and updates the visuals before it runs the bindings.
 * Awake reports broken bindings and applies the initial value without notifying.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

void Slider::Awake() {
  for (const UiBinding& b : onValueChanged)
    if (auto problem = BindingProblem(b))
      log().Error("Slider \"" + ObjectPath(gameObject()) + "\": onValueChanged calls " + *problem);
  SetValueWithoutNotify(value);
}

void Slider::SetValue(float v) {
  float before = value;
  SetValueWithoutNotify(v);
  // Compared after clamping, so dragging on past an end does not notify again.
  if (value == before) return;
  // A copy, so a binding may change the list while it is being run.
  auto copy = onValueChanged;
  for (const UiBinding& b : copy) Invoke(b);
}

void Slider::SetValueWithoutNotify(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
  UpdateVisuals();
}

void Slider::DragTo(Vec2 canvasPoint) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  UiFrame f = rt->frame();
  Vec2 local = Apply(glm::inverse(f.toCanvas), canvasPoint);
  float width = f.rect.size().x;
  if (width > 0) SetValue((local.x - f.rect.min.x) / width);
}

void Slider::UpdateVisuals() {
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = value;
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin.x = value;
    handle->anchorMax.x = value;
  }
}

}  // namespace eng
