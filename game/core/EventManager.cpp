/*
 * The raise operations pass their arguments on to static events and keep no state of their own.
 * Where a haptic is wanted, it is requested after the event is raised, so the handlers have run by
 * then. Unloading, seed collection, planting and pushables share CurrencyChanged and differ in the
 * mode they send, by which CurrencyManager picks the counter.
 */
#include "game/core/EventManager.h"

// Complete types, so traces name the objects an event carries.
#include "game/player/BoatSystem.h"
#include "game/progression/GateSystem.h"
#include "game/services/Vibration.h"
#include "game/stations/Station.h"

namespace Quillfern::Managers {

using game::ImpactType;

void EventManager::Haptic(ImpactType type) {
  // With no Vibration instance the request is dropped, so raising events does not depend on one.
  if (Vibration* gate = Vibration::instance.get()) gate->Vibrate(type);
}

void EventManager::OnSuccess() { Success.Raise(); }

void EventManager::OnUnloadTrash() {
  UnloadTrash.Raise();
  Haptic(ImpactType::Soft);
}

void EventManager::OnGetBrick() { GetBrick.Raise(); }

void EventManager::OnGate(bool enter, game::GateSystem* gateSystem) { GateSystemEnter.Raise(enter, gateSystem); }

void EventManager::OnCountainerFull(bool full) { CountainerFull.Raise(full); }

void EventManager::OnItemCollected(game::CollectedMode mode) {
  ItemCollected.Raise(mode);
  Haptic(ImpactType::Soft);
}

void EventManager::OnStationPosition(eng::Vec3 position, bool enter, game::Station* station) {
  OnStation.Raise(position, enter, station);
}

void EventManager::OnUseBrick(eng::Vec3 dropPosition) {
  UseBrick.Raise(dropPosition);
  Haptic(ImpactType::Soft);
}

void EventManager::OnPickTool(game::ToolKind toolKind, eng::GameObject* obj, bool picked) {
  PickTool.Raise(toolKind, obj, picked);
  Haptic(ImpactType::Soft);
}

void EventManager::OnEnterBoat(game::BoatSystem* boatPoint) {
  OnBoat.Raise(boatPoint);
  Haptic(ImpactType::Soft);
}

void EventManager::OnUnload(game::GameplayMode mode, int amount) {
  CurrencyChanged.Raise(mode, amount);
  Haptic(ImpactType::Soft);
}

void EventManager::OnCollectSeeds(int amount) {
  // Seeds travel under the Vacume mode, which CurrencyManager adds to the same counter as Dirt.
  CurrencyChanged.Raise(game::GameplayMode::Vacume, amount);
  Haptic(ImpactType::Soft);
}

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
  Haptic(ImpactType::Soft);
}

}  // namespace Quillfern::Managers
