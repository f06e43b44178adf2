/*
 * Each new manager takes over the static instance in Awake, where the gate check also runs unless
 * onetimeCheck is already set. Start reads the saved level and sends it only on a phone. The
 * movement getters keep no state: they read the joystick afresh on each call and answer zero
 * without one.
 */
#include "game/frame/GameManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/PlatformInfo.h"
#include "game/core/SaveSystem.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/Joystick.h"
#include "game/services/AnalyticsManager.h"

namespace Quillfern::Managers {

void GameManager::Fields(eng::FieldList<GameManager>& f) {
  TIDY_FIELD(f, enableHomeButton);
  TIDY_FIELD(f, joystick);
  TIDY_FIELD(f, currencyManager);
  TIDY_FIELD(f, gameSettings);
  TIDY_FIELD(f, onetimeCheck);
}

void GameManager::Awake() {
  instance = this;
  if (onetimeCheck) return;
  CheckGates();
}

void GameManager::CheckGates() {
  int endGates = 0;
  int targetGates = 0;
  for (const LevelGate* gate : gameObject().scene().FindObjectsOfType<LevelGate>()) {
    // A bool adds 0 or 1, so the sums are counts of gates.
    endGates += gate->EndMode();
    targetGates += gate->TargetMode();
  }
  onetimeCheck = true;
  // More than one end or target gate is only logged; the level runs on.
  if (endGates > 1 || targetGates > 1)
    log().Error("Gates bios " + std::to_string(endGates) + "  " + std::to_string(targetGates) + "  0");
}

void GameManager::Start() {
  const int level = Utilities::SaveSystem(engine()).GetLevel();
  if (!eng::RunningOnPhone(engine())) return;
  if (AnalyticsManager* analytics = AnalyticsManager::instance.get()) analytics->SendLevelStartEvent(level);
}

float GameManager::GetCharacterSpeedFromDM() const {
  if (!joystick) return 0;
  const eng::Vec2 value = joystick->JoystickValue();
  // Squaring softens small tilts: a value of length 0.5 gives 25, not 50.
  return glm::dot(value, value) * 100;
}

eng::Vec3 GameManager::GetCharacterDirectionFromDM() const {
  if (!joystick) return eng::vec3::Zero;
  const eng::Vec2 value = joystick->JoystickValue();
  const float tilt = transform().eulerAngles().x;
  return eng::AngleAxis(90 - tilt, eng::vec3::Right) * eng::Vec3(value.x, value.y, 0);
}

}  // namespace Quillfern::Managers
