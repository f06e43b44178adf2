// The level's access point: hands out the settings asset, the currency manager and the
// joystick, turns the joystick's value into the character's speed and world direction,
// checks the level's gates once, and reports the level's start on phones.
#pragma once
#include <memory>

#include "engine/core/Reflect.h"
#include "game/core/GameSettings.h"

namespace game {
class CurrencyManager;
}

namespace Quillfern::Utilities {
class Joystick;
}

namespace Quillfern::Managers {

// A gate as the manager checks it once: does it end the level, is it the level's target.
// The gates (a folder above) implement it.
class LevelGate {
 public:
  virtual bool EndMode() const = 0;
  virtual bool TargetMode() const = 0;

 protected:
  ~LevelGate() = default;
};

class GameManager : public eng::Component, public Utilities::SettingsHolder {
 public:
  // The manager of the running level; the newest one replaces it.
  static inline eng::Ref<GameManager> instance;

  bool enableHomeButton = true;
  eng::Ref<Utilities::Joystick> joystick;
  eng::Ref<game::CurrencyManager> currencyManager;
  std::shared_ptr<Utilities::GameSettings> gameSettings;
  bool onetimeCheck = false;

  static void Fields(eng::FieldList<GameManager>& f);

  void Awake() override;
  void Start() override;

  bool EnableHomeButton() const { return enableHomeButton; }
  Utilities::GameSettings* GameSettings() const override { return gameSettings.get(); }
  game::CurrencyManager* CurrencyManager() const { return currencyManager.get(); }
  Utilities::Joystick* Joystick() const { return joystick.get(); }

  float GetCharacterSpeed() const { return GetCharacterSpeedFromDM(); }
  eng::Vec3 GetCharacterDirection() const { return GetCharacterDirectionFromDM(); }
  // 100 times the squared length of the joystick value: 0 at rest, 100 at full tilt.
  float GetCharacterSpeedFromDM() const;
  // The joystick value laid onto the ground, seen through the manager's tilt; as long
  // as the value, not normalised.
  eng::Vec3 GetCharacterDirectionFromDM() const;

 private:
  void CheckGates();
};

}  // namespace Quillfern::Managers
