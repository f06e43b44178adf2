// The haptics gate placed in each level: every haptic request of the game goes through
// it, and it passes them on to the haptics manager only while vibration is on. Requests
// that come within 100 ms of a pulse are one pulse: a weaker one is dropped, a stronger
// one is held and played when the 100 ms are over, so a gate's explosion still lands
// after its camera shake. A pulse means something only if it is not the same pulse over
// and over: a kind played in the last 8 s is not played again.
#pragma once
#include <array>
#include <optional>

#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"
#include "game/core/VibrationManager.h"

namespace Quillfern::Managers {

class Vibration : public eng::Component {
 public:
  static constexpr float kCoalesceSeconds = 0.1f;
  static constexpr float kRepeatSeconds = 8;

  // The newest gate.
  static inline eng::Ref<Vibration> instance;

  eng::Ref<VibrationManager> vibrationManager;
  bool vibrationEnabled = true;
  game::HapticsStrength strength = game::HapticsStrength::Full;

  // A request to the newest gate, if there is one.
  static void Request(game::ImpactType impactType);

  // Takes the manager once: the start-up scene has initialised it before any level.
  void Awake() override;
  void Update() override;
  void Vibrate(game::ImpactType impactType);
  // Rereads the saved setting; the HUD calls it after flipping the setting.
  void ToggleVibration();

 private:
  void Play(game::ImpactType impactType);
  bool Repeated(game::ImpactType impactType) const;

  float lastPlayed = 0;
  float lastStrength = 0;
  bool playedAny = false;
  std::optional<game::ImpactType> held;
  std::array<std::optional<float>, 5> lastOfKind;  // by ImpactType
};

}  // namespace Quillfern::Managers
