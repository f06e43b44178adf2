/*
 * Enters eight interface component classes in the given registry, each under a string equal to its
 * class name without the namespace; the strings are separate literals, so renaming a class leaves
 * its registered name as it was.
 */
#include "engine/core/Reflect.h"
#include "game/ui/BuyButton.h"
#include "game/ui/HudClearance.h"
#include "game/ui/HudSummary.h"
#include "game/ui/KeepOnScreen.h"
#include "game/ui/PlayerUpgradeUi.h"
#include "game/ui/ReadableSize.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UiManager.h"

namespace game {
void RegisterUiComponents(eng::ComponentRegistry& registry) {
  registry.Register<UiManager>("UiManager");
  registry.Register<BuyButton>("BuyButton");
  registry.Register<PlayerUpgradeUi>("PlayerUpgradeUi");
  registry.Register<SettingsPanel>("SettingsPanel");
  registry.Register<HudSummary>("HudSummary");
  registry.Register<KeepOnScreen>("KeepOnScreen");
  registry.Register<HudClearance>("HudClearance");
  registry.Register<ReadableSize>("ReadableSize");
}
}  // namespace game
