/*
 * Registers the interface's component types and sets up its service, at most one per engine.
 */
#include "engine/ui/UiModule.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<SafeArea>("SafeArea");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<Slider>("Slider");
}

void InstallUi(Engine& engine) {
  RegisterUiComponents(engine.registry());
  // Types are registered before this check, so they are added even when a service exists already.
  if (engine.Get<UiSystem>()) return;
  // Attaching here serves a renderer already installed; UiSystem::Render attaches one that comes
  // later.
  engine.Provide(std::make_shared<UiSystem>(engine)).AttachRenderer();
}

}  // namespace eng
