#include "game/core/EventManager.h"

#include "game/core/Vibration.h"

namespace Quillfern::Managers {

using game::ImpactType;

// A pulse means something: per-piece happenings (a piece vacuumed or sold, a token
// picked up, a trash or brick delivered) stay still; a whole sale pulses once from the
// player, a finished landmark from its zone. The gate plays a kind at most once in 8 s,
// so meanings that come close together differ in kind: a tool light, a sale soft, a
// landmark, the boat and a camera shake medium, an opened gate heavy, a refusal rigid.

void EventManager::Haptic(ImpactType type) { Vibration::Request(type); }

void EventManager::OnSuccess() { Success.Raise(); }

void EventManager::OnUnloadTrash() { UnloadTrash.Raise(); }

void EventManager::OnGetBrick() { GetBrick.Raise(); }

void EventManager::OnGate(bool enter, game::GateSystem* gateSystem) { GateSystemEnter.Raise(enter, gateSystem); }

void EventManager::OnCountainerFull(bool full) { CountainerFull.Raise(full); }

void EventManager::OnItemCollected(game::CollectedMode mode) { ItemCollected.Raise(mode); }

void EventManager::OnStationPosition(eng::Vec3 position, bool enter, game::Station* station) {
  OnStation.Raise(position, enter, station);
}

void EventManager::OnUseBrick(eng::Vec3 dropPosition) { UseBrick.Raise(dropPosition); }

void EventManager::OnPickTool(game::ToolKind toolKind, eng::GameObject* obj, bool picked) {
  PickTool.Raise(toolKind, obj, picked);
  if (picked) Haptic(ImpactType::Light);
}

void EventManager::OnEnterBoat(PlayerSystem::BoatSystem* boatPoint) {
  OnBoat.Raise(boatPoint);
  Haptic(ImpactType::Medium);
}

void EventManager::OnUnload(game::GameplayMode mode, int amount) { CurrencyChanged.Raise(mode, amount); }

void EventManager::OnCollectSeeds(int amount) { CurrencyChanged.Raise(game::GameplayMode::Vacume, amount); }

void EventManager::OnPutPlant(int amount) {
  if (CurrencyChanged.HandlerCount() == 0) return;
  CurrencyChanged.Raise(game::GameplayMode::Plant, amount);
  // The order matters to CurrencyManager, whose collected value follows the last raise: here it
  // ends as the seed count. For an amount of 3, plants rise by 3, seeds fall by 3, and the
  // negative amount also pays 0.3 gold.
  CurrencyChanged.Raise(game::GameplayMode::Vacume, -amount);
}

void EventManager::OnCleanPushable(int amount) { CurrencyChanged.Raise(game::GameplayMode::Push, amount); }

// Not static, so callers go through an instance, although the event it raises is static.
void EventManager::EnterUnlockStation(game::StationMode id, game::Station* mainStation, bool enter) {
  OnUnockStation.Raise(id, mainStation, enter);
}

void EventManager::OnShakeCamera(game::CameraShakeMode mode) {
  ShakeCamera.Raise(mode);
  // Camera shakes ask for a Medium impact, where the other raises with a haptic ask for Soft.
  Haptic(ImpactType::Medium);
}

void EventManager::OnStarsPresentChanged(float starsPresent) { StarsPresetnChanged.Raise(starsPresent); }

void EventManager::OnReachLevelTarget(game::GateSystem* gate) { ReachedToTargetLevel.Raise(gate); }

void EventManager::OnExplodeGate(game::GateSystem* gate) {
  ExplodeTarget.Raise(gate);
  Haptic(ImpactType::Heavy);
}

}  // namespace Quillfern::Managers
