// A horizontal value from 0 (left) to 1 (right). The fill element stretches from the
// left edge to the value and the handle sits at it (both by their anchors, so lay them
// out as children of the slider's track). When interactable, a press on the slider
// drags the value.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBinding.h"

namespace eng {

class Slider : public Component {
 public:
  float value = 0;
  bool interactable = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  std::vector<UiBinding> onValueChanged;

  static void Fields(FieldList<Slider>& f) {
    f("value", &Slider::value)("interactable", &Slider::interactable)("fillRect", &Slider::fillRect)(
        "handleRect", &Slider::handleRect)("onValueChanged", &Slider::onValueChanged);
  }

  void Awake() override;
  // Clamped to [0, 1]; onValueChanged runs when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // Sets the value under a canvas point (while dragging).
  void DragTo(Vec2 canvasPoint);

 private:
  void UpdateVisuals();
};

}  // namespace eng
