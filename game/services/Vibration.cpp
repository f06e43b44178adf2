/*
 * Awake makes this the current gate, takes the manager if there is one and loads the saved
 * setting; Vibrate drops requests while the setting is off or the manager absent.
 */
#include "game/services/Vibration.h"

#include "engine/core/Engine.h"
#include "game/core/SaveSystem.h"

namespace Quillfern::Managers {

void Vibration::Awake() {
  instance = this;
  if (VibrationManager::instance) vibrationManager = VibrationManager::instance;
  ToggleVibration();
}

void Vibration::Vibrate(game::ImpactType impactType) {
  if (vibrationEnabled && vibrationManager) vibrationManager->Impact(impactType);
}

void Vibration::ToggleVibration() { vibrationEnabled = Utilities::SaveSystem(engine()).VibrationEnabled(); }

}  // namespace Quillfern::Managers
