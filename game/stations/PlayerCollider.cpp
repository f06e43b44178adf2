/*
 * Trigger callbacks branch on the other object's tag and either set the contact state that
 * TrashSystem polls or send an event. Tokens take a longer path: Collect switches the token's
 * volume off, flies it in, announces it and passes trash to TrashSystem, then waits and starts
 * Regrow, which switches the volume on again. Both routines span many frames in which the token
 * may be destroyed, so they hold it by Ref.
 */
#include "game/stations/PlayerCollider.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveSystem.h"
#include "game/frame/GameManager.h"
#include "game/player/BoatSystem.h"
#include "game/player/ToolSpawner.h"
#include "game/progression/CreateZone.h"
#include "game/progression/GateSystem.h"
#include "game/stations/BrickMachine.h"
#include "game/stations/Station.h"
#include "game/stations/TrashSystem.h"

namespace game {

using eng::GameObject;
using eng::Ref;
using eng::Vec3;
using Quillfern::Managers::EventManager;
using Quillfern::Managers::GameManager;

void PlayerCollider::Fields(eng::FieldList<PlayerCollider>& f) {
  TIDY_FIELD(f, inStation);
  TIDY_FIELD(f, stationPosition);
  TIDY_FIELD(f, mode);
  TIDY_FIELD(f, gameSetting);
  TIDY_FIELD(f, trashSystem);
  TIDY_FIELD(f, trashes);
  TIDY_FIELD(f, trahsesTarget);
  TIDY_FIELD(f, inbrickStation);
  TIDY_FIELD(f, brickMachine);
  TIDY_FIELD(f, collectToolCurve);
}

void PlayerCollider::Start() {
  // Without a manager this stays null and GrowTrashDelay falls back to default settings.
  if (GameManager* manager = GameManager::instance.get()) gameSetting = manager->gameSettings;
  trashSystem = GetComponent<TrashSystem>();
}

void PlayerCollider::OnTriggerEnter(eng::Collider& other) {
  GameObject& object = other.gameObject();
  if (object.CompareTag("Station")) {
    EnterStation(object);
  } else if (object.CompareTag("Gate")) {
    if (auto* gate = object.GetComponent<GateSystem>()) EventManager::OnGate(true, gate);
  } else if (object.CompareTag("Tool")) {
    PickTool(object);
  } else if (object.CompareTag("Trash")) {
    StartRoutine(Collect(&object, CollectedMode::Trash));
  } else if (object.CompareTag("Coin")) {
    StartRoutine(Collect(&object, CollectedMode::Coin));
  } else if (object.CompareTag("Port")) {
    EnterPort(other);
  } else if (object.CompareTag("Create")) {
    if (auto* zone = object.GetComponent<CreateSystem::CreateZone>(); zone && zone->CanCreate()) zone->CanCollect(true);
  } else if (object.CompareTag("BrickMachine")) {
    if (!brickMachine) brickMachine = object.GetComponent<game::BrickMachine>();
    inbrickStation = true;
  }
}

void PlayerCollider::OnTriggerExit(eng::Collider& other) {
  GameObject& object = other.gameObject();
  if (object.CompareTag("Station")) {
    // Only the flag is cleared. The mode and stationPosition keep the values of the station just
    // left, so a reader must test InStation first, as TrashSystem::CanUnload does.
    inStation = false;
    EventManager::OnStationPosition(transform().position(), false, object.GetComponent<Station>());
  } else if (object.CompareTag("Gate")) {
    if (auto* gate = object.GetComponent<GateSystem>()) EventManager::OnGate(false, gate);
  } else if (object.CompareTag("Create")) {
    // Leaving does not ask CanCreate: a zone that stopped being creatable while the player stood
    // in it must still be switched off.
    if (auto* zone = object.GetComponent<CreateSystem::CreateZone>()) zone->CanCollect(false);
  } else if (object.CompareTag("BrickMachine")) {
    // The brickMachine reference stays set, so it alone does not tell that the player is standing
    // at the machine.
    inbrickStation = false;
  }
}

void PlayerCollider::EnterStation(GameObject& object) {
  Station* station = object.GetComponent<Station>();
  if (!station) return;
  inStation = true;
  mode = station->StationMode();
  // Without a drill point the loads go to the station object itself. The contact fields are filled
  // before the event is sent, so a listener that asks this component already sees the new station.
  stationPosition = station->DrillPos() ? station->DrillPos()->position() : object.transform().position();
  EventManager::OnStationPosition(transform().position(), true, station);
  // Machine upgrades are priced by the saved levels: make them this machine's.
  if (mode == game::StationMode::Idle && station->IdleMachine()) {
    Quillfern::Utilities::SaveSystem save(engine());
    save.SaveMachineCapacity(station->MachineCapacityLevel());
    save.SaveMachineSpeed(station->MachineSpeedLevel());
  }
}

void PlayerCollider::PickTool(GameObject& object) {
  // The pickup disappears even when it has no spawner; the event goes out only with one.
  object.SetActive(false);
  if (auto* spawner = object.GetComponent<PlayerSystem::ToolSpawner>())
    EventManager::OnPickTool(spawner->ToolKind(), spawner->ToolObj(), true);
}

// The port reacts once: its volume goes off for good.
void PlayerCollider::EnterPort(eng::Collider& volume) {
  volume.SetEnabled(false);
  if (auto* boat = volume.gameObject().GetComponent<PlayerSystem::BoatSystem>()) EventManager::OnEnterBoat(boat);
}

float PlayerCollider::GrowTrashDelay() const {
  // The delay is drawn anew for each token, so tokens taken together need not return together.
  if (gameSetting) return gameSetting->GrowTrashDelay(random());
  return Quillfern::Utilities::GameSettings{}.GrowTrashDelay(random());
}

// Flies the token to the character in half a second, following it, and parks it there
// hidden. A trash token then grows back where it was taken.
eng::Routine PlayerCollider::Collect(Ref<GameObject> collected, CollectedMode collectedMode) {
  // Off before the flight begins, since a token still in contact could otherwise start a second
  // Collect.
  if (auto* volume = collected->GetComponent<eng::Collider>()) volume->SetEnabled(false);
  // The parent and position are noted before the token moves; Regrow needs both to put it back.
  Ref<eng::Transform> parent = collected->transform().parent();
  const Vec3 start = collected->transform().position();
  float t = 0;
  while (t < 1) {
    t += time().deltaTime * 2;
    if (!collected) co_return;
    const Vec3 target = trahsesTarget ? trahsesTarget->position() : transform().position();
    // The target is read again each frame while the start stays fixed. At t = 0.5 the token is
    // midway between its old place and where the character is now, raised by the curve's value at
    // 0.5.
    collected->transform().SetPosition(eng::Lerp(start, target, t) + eng::vec3::Up * collectToolCurve.Evaluate(t));
    co_await eng::NextFrame();
  }
  if (!collected) co_return;
  if (collected->activeSelf()) {  // nothing else took it meanwhile
    EventManager::OnItemCollected(collectedMode);
    collected->SetActive(false);
    eng::Transform& token = collected->transform();
    // Local values are kept on the change of parent. The position and scale are overwritten just
    // below, but the local rotation survives for Regrow.
    token.SetParent(&transform(), false);
    trashes += 1;
    // Each token parks a quarter unit above the one before: the first at height 0.75, the second
    // at 1.0. Coins raise the count too.
    token.SetLocalPosition(Vec3(0, trashes * 0.25f + 0.5f, -1));
    token.SetLocalScale(Vec3(0.5f));
    // AddTrash clones the token as it is now, so this comes after the scaling and the carried copy
    // gets the half size.
    if (collectedMode == CollectedMode::Trash && trashSystem) trashSystem->AddTrash(collected.get());
  }
  if (collectedMode == CollectedMode::Coin) co_return;  // coins never come back
  co_await eng::WaitSeconds(GrowTrashDelay());
  StartRoutine(Regrow(collected, parent, start));
}

// Grows past full size, settles back, and becomes collectable again.
eng::Routine PlayerCollider::Regrow(Ref<GameObject> collected, Ref<eng::Transform> parent, Vec3 start) {
  if (!collected) co_return;
  eng::Transform& token = collected->transform();
  collected->SetActive(true);
  // Back under its old parent with the local rotation it always had.
  token.SetParent(parent.get(), false);
  token.SetPosition(start);
  // No frame passes between activating the token and this line, so it first appears at size zero.
  token.SetLocalScale(Vec3(0));
  float t = 0;
  while (t < 1) {
    // A third of a second up to 1.4 times the size, then a quarter of a second back down to 1.
    t += time().deltaTime * 3;
    if (!collected) co_return;
    token.SetLocalScale(Vec3(eng::Lerp(0.0f, 1.4f, t)));
    co_await eng::NextFrame();
  }
  t = 0;
  do {
    t += time().deltaTime * 4;
    if (!collected) co_return;
    token.SetLocalScale(Vec3(eng::Lerp(1.4f, 1.0f, t)));
    co_await eng::NextFrame();
  } while (t < 1);
  token.SetLocalScale(Vec3(1));
  // Enabled only at the very end, so a token cannot be picked up while it is still growing.
  if (auto* volume = collected->GetComponent<eng::Collider>()) volume->SetEnabled(true);
}

}  // namespace game
