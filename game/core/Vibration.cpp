/*
 * Thins out haptic requests before they reach the manager. Vibrate drops those that cannot be
 * played or repeat a recent kind, plays one outside the window at once, and keeps at most one
 * stronger request in held, which Update plays when the window ends. Play stamps the time, kind
 * and strength that the later checks compare against.
 */
#include "game/core/Vibration.h"

#include "engine/core/Engine.h"
#include "game/core/SaveSystem.h"

namespace Quillfern::Managers {

namespace {
float StrengthOf(game::ImpactType type) {
  const auto pulse = VibrationManager::PulseOf(type);
  return pulse ? pulse->strength : 0;
}
}  // namespace

void Vibration::Request(game::ImpactType impactType) {
  if (Vibration* gate = instance.get()) gate->Vibrate(impactType);
}

void Vibration::Awake() {
  instance = this;
  if (VibrationManager::instance) vibrationManager = VibrationManager::instance;
  ToggleVibration();
}

void Vibration::Vibrate(game::ImpactType impactType) {
  if (!vibrationEnabled || !vibrationManager || !VibrationManager::PulseOf(impactType)) return;
  if (Repeated(impactType)) return;
  const bool inWindow = playedAny && time().unscaledTime - lastPlayed < kCoalesceSeconds;
  if (!inWindow) return Play(impactType);
  const float strength = StrengthOf(impactType);
  // After a pulse of strength 0.3, a request of 0.6 is held, one of 0.5 is then dropped, and one
  // of 0.9 takes its place.
  if (strength > lastStrength && (!held || strength > StrengthOf(*held))) held = impactType;
}

void Vibration::Update() {
  if (!held || time().unscaledTime - lastPlayed < kCoalesceSeconds) return;
  const game::ImpactType type = *held;
  // Cleared before the check, so a pulse held while vibration was switched off is lost and not
  // played later.
  held.reset();
  if (vibrationEnabled && vibrationManager) Play(type);
}

bool Vibration::Repeated(game::ImpactType impactType) const {
  const auto& last = lastOfKind[static_cast<size_t>(impactType)];
  return last && time().unscaledTime - *last < kRepeatSeconds;
}

void Vibration::Play(game::ImpactType impactType) {
  vibrationManager->Impact(impactType, strength == game::HapticsStrength::Light ? VibrationManager::kLightShare : 1);
  lastPlayed = time().unscaledTime;
  lastOfKind[static_cast<size_t>(impactType)] = lastPlayed;
  lastStrength = StrengthOf(impactType);
  playedAny = true;
}

void Vibration::ToggleVibration() {
  strength = Utilities::SaveSystem(engine()).Haptics();
  vibrationEnabled = strength != game::HapticsStrength::Off;
}

}  // namespace Quillfern::Managers
