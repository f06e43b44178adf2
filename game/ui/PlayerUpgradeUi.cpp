/*
 * Shows the capacity and tool level from the settings and the save. Start takes the present
 * capacity as the counter's value, so Show counts up only what was gained since then or since the
 * last count.
 */
#include "game/ui/PlayerUpgradeUi.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/frame/GameManager.h"

namespace game {

void PlayerUpgradeUi::Fields(eng::FieldList<PlayerUpgradeUi>& f) {
  TIDY_FIELD(f, capacityText);
  TIDY_FIELD(f, toolLevelText);
}

void PlayerUpgradeUi::Methods(eng::MethodList<PlayerUpgradeUi>& m) { m("Show", &PlayerUpgradeUi::Show); }

int PlayerUpgradeUi::Amount(ParameterMode mode) const {
  const auto* p = gameSettings ? gameSettings->Parameter(mode) : nullptr;
  return p ? p->Amount(Quillfern::Utilities::SaveSystem(engine())) : 0;
}

void PlayerUpgradeUi::Start() {
  if (auto* manager = Quillfern::Managers::GameManager::instance.get()) gameSettings = manager->gameSettings;
  capacityLerper = Amount(ParameterMode::Capacity);
}

void PlayerUpgradeUi::Show() {
  StartRoutine(ChangeCapacity());
  if (toolLevelText) toolLevelText->SetText(std::to_string(Amount(ParameterMode::ToolPower) + 1));
}

// Steps of 10 while more than 10 short, then of 1, each with a shrink-and-grow pulse.
eng::Routine PlayerUpgradeUi::ChangeCapacity() {
  while (true) {
    int target = Amount(ParameterMode::Capacity);
    eng::Transform* label = capacityText ? &capacityText->transform() : nullptr;
    // The counter never runs down: a target at or below it only restores the label's scale and
    // leaves its text alone.
    if (capacityLerper >= target) {
      if (label) label->SetLocalScale(eng::Vec3(1));
      co_await eng::NextFrame();
      co_return;
    }
    if (label) label->SetLocalScale(eng::Vec3(0.75f));
    co_await eng::NextFrame();
    // The text is looked up again after the wait, as it may have gone meanwhile.
    if (capacityText) capacityText->transform().SetLocalScale(eng::Vec3(1.2f));
    co_await eng::WaitSeconds(0.1f);
    target = Amount(ParameterMode::Capacity);
    // From 50 to 73 it shows 60, 70, 71, 72, 73. The target was just reread, so a purchase made
    // during the pulse is counted in.
    capacityLerper += target - capacityLerper > 10 ? 10 : 1;
    if (capacityText) capacityText->SetText(std::to_string(capacityLerper));
  }
}

}  // namespace game
