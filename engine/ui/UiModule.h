// Hooks the ui module into an engine: its component types and its service.
//
// The module at a glance:
//   Canvas         root of an interface; 1080 x 1920 portrait reference, scaled to fit
//   RectTransform  anchors, pivot, anchoredPosition, sizeDelta (canvas units, y up)
//   SafeArea       marks a panel that fills the screen's safe area
//   Image          colour or procedural icon (IconAtlas), fills: Horizontal, Vertical, Radial
//   Text           distance-field label: size, colour, outline, alignment, wrapping,
//                  Normal / Bold / Strikethrough / BoldStrikethrough
//   Button         pressed look, onClick / onPointerDown bindings by component and operation
//   Slider         value 0..1 with fill and handle
//   UiSystem       the service: pointer state, hit testing, clicks, named presses, drawing
// Panels are shown and hidden with their object's active flag; an Animator on any
// element animates its Transform (scale, rotation) and its components' fields (colours,
// anchoredPosition).
#pragma once
#include "engine/core/Engine.h"

namespace eng {
// Canvas, RectTransform, SafeArea, Image, Text, Button, Slider.
void RegisterUiComponents(ComponentRegistry& registry);
// Registers the types too and provides the UiSystem (with the built-in font atlas),
// lending its atlases to the renderer if one is installed already.
void InstallUi(Engine& engine);
}  // namespace eng
