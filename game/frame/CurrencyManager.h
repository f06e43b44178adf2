// The player's resources during a level and the level's progress toward its target.
// Gold is saved; trashes, bricks and the collection counters live for the level only.
// Every piece the spawners lay out adds to the need, every piece unloaded adds to the
// progress, and the first time the progress reaches the need the target gate is told.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"
#include "game/core/SaveSystem.h"

namespace Quillfern::Utilities {
struct GameSettings;
}

namespace game {

class GateSystem;

// What the currency shows on the HUD; the HUD (a folder above) implements it.
class CurrencyView {
 public:
  virtual void ShowProgress() = 0;
  virtual void ShowCurrency() = 0;
  virtual void ShowGolds() = 0;

 protected:
  ~CurrencyView() = default;
};

class CurrencyManager : public eng::Component {
 public:
  void Start() override;

  int Dirts() const { return dirts; }
  int Seed() const { return seeds; }
  int Cleaned() const { return cleaned; }
  int Plant() const { return plants; }
  int Golds() const;
  int Trashes() const { return trashes; }
  int Bricks() const { return bricks; }
  int Collected() const { return collected; }
  int CapacityLevel() const { return capacityLevel; }
  int ToolPower() const { return toolPower; }
  int ToolRange() const { return toolRangeLevel; }
  int Need() const { return need; }
  const std::string& LevelTargetPresentMessage() const { return levelTargetPresentMessage; }
  float LevelPresent01() const { return levelPresent01; }
  int LevelPresent100() const { return levelPresent100; }
  // Whole gold gained on this level (sales, coins, robots), spending left out.
  int GoldsEarned() const { return static_cast<int>(earnedTenths / 10); }

  // Event handlers.
  void ItemCollected(game::CollectedMode mode);
  void ChangeCurrency(game::GameplayMode currency, int amount);
  void GetBricks();

  void UseBricks();
  void UseGolds(int price);
  void AddGold();
  void UseTrashes(int price);
  void UpgradeCapacity();
  void UpgradeToolPower();
  void UpgradeToolRange();
  void SetTotal(int total);
  void DoProgress(int amount);
  void AddTargetModeGate(eng::Ref<GateSystem> gate);

 private:
  eng::Routine Begin();
  void Limits();
  float UpdateProgress();  // the progress text and fractions; returns delivered / need
  void SaveGolds(const char* label);
  void ShowCurrency();
  void ShowGolds();
  Quillfern::Utilities::SaveSystem Save() const { return Quillfern::Utilities::SaveSystem(engine()); }

  int seeds = 0;
  int cleaned = 0;
  int plants = 0;
  int need = 0;
  bool progressShown = false;  // the first progress update ran: later needs refresh it
  int capacityLevel = 0;
  int toolRangeLevel = 0;
  // Gold in tenths of a gold: selling pays tenths, and a float would lose whole gold
  // at large balances (its step is 64 near a billion).
  int64_t goldTenths = 0;
  int toolPower = 0;
  int collected = 0;
  int dirts = 0;
  int trashes = 0;
  int bricks = 0;
  eng::Ref<CurrencyView> uimanager;
  std::shared_ptr<Quillfern::Utilities::GameSettings> gameSettings;
  std::string levelTargetPresentMessage;
  bool reachedToLevelTarget = false;
  float levelPresent01 = 0;
  int levelPresent100 = 0;
  eng::Ref<game::GateSystem> targetGate;
  int64_t earnedTenths = 0;
};

}  // namespace game
