#include "game/frame/CurrencyManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/Phrase.h"
#include "game/frame/GameManager.h"

namespace game {

using Quillfern::Managers::EventManager;
using Quillfern::Managers::GameManager;

void CurrencyManager::Start() { StartRoutine(Begin()); }

eng::Routine CurrencyManager::Begin() {
  Subscribe(EventManager::CurrencyChanged, &CurrencyManager::ChangeCurrency);
  Subscribe(EventManager::ItemCollected, &CurrencyManager::ItemCollected);
  Subscribe(EventManager::GetBrick, &CurrencyManager::GetBricks);
  uimanager = eng::InterfaceRef(gameObject().scene().FindObjectOfType<CurrencyView>());
  if (GameManager* manager = GameManager::instance.get()) gameSettings = manager->gameSettings;
  auto save = Save();
  goldTenths = int64_t{save.GetGolds()} * 10;
  capacityLevel = save.GetCapacityLevel();
  toolPower = save.GetToolPower();
  toolRangeLevel = save.GetToolRange();
  trashes = save.GetTrashes();
  // The progress text from the first frame: spawners that report later refresh it.
  progressShown = true;
  UpdateProgress();
  if (auto* hud = uimanager.get()) hud->ShowProgress();
  // Spawners and the HUD finish their own start-up first.
  co_await eng::EndOfFrame();
  co_await eng::EndOfFrame();
  DoProgress(0);
  ShowCurrency();
}

// Rounded down, also for the moment a purchase dips below zero before Limits.
int CurrencyManager::Golds() const {
  const int64_t whole = goldTenths / 10;
  return static_cast<int>(goldTenths % 10 < 0 ? whole - 1 : whole);
}

void CurrencyManager::ItemCollected(CollectedMode mode) {
  if (mode == CollectedMode::Trash) {
    trashes += 1;
    Save().SaveTrashes(trashes);
  } else if (mode == CollectedMode::Coin) {
    if (gameSettings) goldTenths += int64_t{gameSettings->GoldsPerCoin()} * 10;
    if (gameSettings) earnedTenths += int64_t{gameSettings->GoldsPerCoin()} * 10;
    SaveGolds("Coin ItemCollected");
  } else {
    return;
  }
  ShowGolds();
}

void CurrencyManager::ChangeCurrency(GameplayMode currency, int amount) {
  switch (currency) {
    case GameplayMode::Vacume:
    case GameplayMode::Dirt:
      seeds += amount;
      if (amount < 0) {
        goldTenths -= amount;  // a tenth of a gold per unit sold
        earnedTenths -= amount;
        SaveGolds(" ChangeCurrency/GameplayMode.Vacume");
      }
      collected = seeds;
      break;
    case GameplayMode::Plant:
      plants += amount;
      collected = plants;
      break;
    case GameplayMode::Push:
      cleaned += amount;
      collected = cleaned;
      break;
  }
  Limits();
}

void CurrencyManager::GetBricks() {
  bricks += 1;
  ShowCurrency();
}

void CurrencyManager::UseBricks() {
  bricks -= 1;
  Limits();
  ShowCurrency();
}

void CurrencyManager::UseGolds(int price) {
  goldTenths -= int64_t{price} * 10;
  SaveGolds(" UseGolds");
  Limits();
  ShowCurrency();
}

void CurrencyManager::AddGold() {
  goldTenths += 10;
  earnedTenths += 10;
  SaveGolds(" AddGold");
  ShowCurrency();
}

void CurrencyManager::UseTrashes(int price) {
  trashes -= price;
  Save().SaveTrashes(trashes);
  Limits();
  ShowCurrency();
}

void CurrencyManager::UpgradeCapacity() {
  auto save = Save();
  save.AddCapacityLevel();
  capacityLevel = save.GetCapacityLevel();
}

void CurrencyManager::UpgradeToolPower() {
  auto save = Save();
  save.AddToolPower();
  toolPower = save.GetToolPower();
}

void CurrencyManager::UpgradeToolRange() {
  auto save = Save();
  save.AddToolRange();
  toolRangeLevel = save.GetToolRange();
}

// Spawners that finish laying out after the first progress update still count: the
// HUD shows the whole need, not the part laid out by then.
void CurrencyManager::SetTotal(int total) {
  need += total;
  if (!progressShown) return;
  UpdateProgress();
  if (auto* hud = uimanager.get()) hud->ShowProgress();
}

void CurrencyManager::DoProgress(int amount) {
  dirts += amount;
  progressShown = true;
  // With nothing needed, any delivery counts as reached and none as nothing done.
  if (UpdateProgress() >= 1 && !reachedToLevelTarget) {
    reachedToLevelTarget = true;
    EventManager::OnReachLevelTarget(targetGate.get());
  }
}

float CurrencyManager::UpdateProgress() {
  levelTargetPresentMessage = Phrase(engine(), "hud.progress", {{"sold", dirts}, {"need", need}});
  const float f = need != 0 ? static_cast<float>(dirts) / static_cast<float>(need) : (dirts > 0 ? 1.0f : 0.0f);
  levelPresent01 = std::clamp(f, 0.0f, 1.0f);
  levelPresent100 = static_cast<int>(levelPresent01 * 100);
  return f;
}

void CurrencyManager::AddTargetModeGate(eng::Ref<GateSystem> gate) { targetGate = gate; }

void CurrencyManager::Limits() {
  if (goldTenths < 0) {
    goldTenths = 0;
    Save().SaveGolds(0, " Limits");
  }
  seeds = std::max(seeds, 0);
  cleaned = std::max(cleaned, 0);
  plants = std::max(plants, 0);
  trashes = std::max(trashes, 0);
  bricks = std::max(bricks, 0);
}

// The store keeps no more than its ceiling: held to it, the gold shown is the gold the
// next run starts with.
void CurrencyManager::SaveGolds(const char* label) {
  goldTenths = std::min(goldTenths, int64_t{Quillfern::Utilities::SaveSystem::MaxGolds} * 10);
  Save().SaveGolds(Golds(), label);
}

void CurrencyManager::ShowCurrency() {
  if (auto* hud = uimanager.get()) hud->ShowCurrency();
}

void CurrencyManager::ShowGolds() {
  if (auto* hud = uimanager.get()) hud->ShowGolds();
}

}  // namespace game
