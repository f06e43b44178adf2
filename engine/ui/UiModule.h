// Hooks the ui module into an engine: its component types and its service.
#pragma once
#include "engine/core/Engine.h"

namespace eng {
// Canvas, RectTransform, SafeArea, Image, Text, Button, Slider.
void RegisterUiComponents(ComponentRegistry& registry);
// Registers the types too and provides the UiSystem (with the built-in font atlas),
// lending its atlases to the renderer if one is installed already.
void InstallUi(Engine& engine);
}  // namespace eng
