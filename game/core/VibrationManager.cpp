#include "game/core/VibrationManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Haptics.h"

namespace Quillfern::Managers {

namespace {
// Numbers in their default decimal form, as the log lines expect.
std::string Number(float v) { return eng::NumberText(v); }
}  // namespace

void VibrationManager::Init() {
  InitBase();
  instance = this;
  engine().DontDestroyOnLoad(&gameObject());
}

std::optional<VibrationManager::Pulse> VibrationManager::PulseOf(ImpactType impactType) {
  switch (impactType) {
    case ImpactType::Rigid:
      return Pulse{15, 0.9f};
    case ImpactType::Soft:
      return Pulse{20, 0.35f};
    case ImpactType::Light:
      return Pulse{10, 0.25f};
    case ImpactType::Medium:
      return Pulse{25, 0.6f};
    case ImpactType::Heavy:
      return Pulse{40, 1.0f};
  }
  return std::nullopt;
}

void VibrationManager::Impact(ImpactType impactType, float share) {
  std::optional<Pulse> pulse = PulseOf(impactType);
  if (!pulse) return;
  DebugLog(std::string(eng::EnumName(impactType)) + " impact");
  Play(*pulse, share);
}

// Every controller rumbles too; devices without haptics stay still (no plain-vibration
// fallback).
void VibrationManager::Play(Pulse pulse, float share) {
  const int durationMs = static_cast<int>(std::lround(pulse.durationMs * share));
  if (auto* haptics = engine().Get<eng::HapticsOutput>()) haptics->Play(durationMs, pulse.strength * share);
}

void VibrationManager::CustomImpact(float intensity, float sharpness) {
  DebugLog("Custom impact - intensity: " + Number(intensity) + " sharpness: " + Number(sharpness));
}

void VibrationManager::ContinuousVibration(float intensity, float sharpness, float duration) {
  DebugLog("Continuous vibration - intensity: " + Number(intensity) + " sharpness: " + Number(sharpness) +
           " duration: " + Number(duration));
}

void VibrationManager::Selection() { DebugLog("Selection"); }
void VibrationManager::Success() { DebugLog("Success pattern"); }
void VibrationManager::Warning() { DebugLog("Warning pattern"); }
void VibrationManager::Failure() { DebugLog("Fail pattern"); }
void VibrationManager::Explosion() { DebugLog("Explosion effect"); }

}  // namespace Quillfern::Managers
