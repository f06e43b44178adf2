// The haptics gate placed in each level: every haptic request of the game goes through
// it, and it passes them on to the haptics manager only while vibration is on.
#pragma once
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"
#include "game/services/VibrationManager.h"

namespace Quillfern::Managers {

class Vibration : public eng::Component {
 public:
  // The newest gate.
  static inline eng::Ref<Vibration> instance;

  eng::Ref<VibrationManager> vibrationManager;
  bool vibrationEnabled = true;

  // Takes the manager once: the start-up scene has initialised it before any level.
  void Awake() override;
  void Vibrate(game::ImpactType impactType);
  // Rereads the saved setting; the HUD calls it after flipping the setting.
  void ToggleVibration();
};

}  // namespace Quillfern::Managers
