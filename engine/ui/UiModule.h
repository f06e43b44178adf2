// Hooks the ui module into an engine: its component types and its service.
#pragma once
#include "engine/core/Engine.h"

namespace eng {
// Canvas, RectTransform, SafeArea, Image, Text, Button, Slider.
void RegisterUiComponents(ComponentRegistry& registry);
// Provides the UiSystem (with the built-in font atlas).
void InstallUi(Engine& engine);
}  // namespace eng
