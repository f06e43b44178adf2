// The haptics service manager: plays impact haptics on the platform's haptics output
// (controller rumble on desktop, the browser's vibration on the web, recorded headless).
#pragma once
#include <optional>

#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"
#include "game/core/SDKManager.h"

namespace Quillfern::Managers {

class VibrationManager : public SDKManager {
 public:
  using ImpactType = game::ImpactType;

  // How one impact kind feels on the device.
  struct Pulse {
    int durationMs;
    float strength;  // 0..1
  };

  static inline eng::Ref<VibrationManager> instance;

  static void Fields(eng::FieldList<VibrationManager>& f) { BaseFields(f); }

  void Init() override;
  // Light haptics play each pulse at this share of its strength and length.
  static constexpr float kLightShare = 0.5f;

  // share scales the pulse (light haptics); 1 plays it as it is.
  void Impact(ImpactType impactType, float share = 1);
  // Patterns the game does not use: they only log.
  void CustomImpact(float intensity, float sharpness);
  void ContinuousVibration(float intensity, float sharpness, float duration);
  void Selection();
  void Success();
  void Warning();
  void Failure();
  void Explosion();

  // The pulse of an impact kind; none for a value outside the kinds.
  static std::optional<Pulse> PulseOf(ImpactType impactType);

 private:
  void Play(Pulse pulse, float share);
};

}  // namespace Quillfern::Managers
