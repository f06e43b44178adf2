/*
 * Makes pieces into a stock while its volume is empty and hands them to the player's container
 * while someone stands in it. The trigger handlers keep the list of bodies inside and the unload
 * flag; the Work routine refreshes both on each pass and then produces or unloads. Produce adds to
 * the back of collectedList and HandOver takes from the back. Capacity and speed are read from the
 * settings' parameters with the save at hand, so the upgrade methods store the new level there.
 */
#include "game/stations/IdleMachine.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextLabel.h"
#include "game/core/GameSettings.h"
#include "game/core/Phrase.h"
#include "game/core/SaveSystem.h"
#include "game/frame/GameManager.h"
#include "game/pieces/Piece.h"
#include "game/player/Countainer.h"
#include "game/player/Player.h"

namespace game {

using Quillfern::Managers::GameManager;
using Quillfern::Utilities::SaveSystem;

void IdleMachine::Fields(eng::FieldList<IdleMachine>& f) {
  TIDY_FIELD(f, countainer);
  TIDY_FIELD(f, countainerPivot);
  TIDY_FIELD(f, head);
  TIDY_FIELD(f, fans);
  TIDY_FIELD(f, machineCapacity, eng::Range(0, 100000));  // kept without the settings
  TIDY_FIELD(f, fanSpeed, eng::ClampTo(0, 100));
  TIDY_FIELD(f, pieceSam);
  TIDY_FIELD(f, capacityLevel);
  TIDY_FIELD(f, speedLevel);
  TIDY_FIELD(f, stockText);
}

// Compares with a freshly built machine, so the defaults are not repeated here and a value left at
// its default passes.
void IdleMachine::CheckFields(eng::FieldCheck& check) const {
  const IdleMachine defaults;
  check.Warn(capacityLevel == defaults.capacityLevel, "capacityLevel",
             "is replaced by the saved \"MachineCapacity\" when the machine starts; leave it out");
  check.Warn(speedLevel == defaults.speedLevel, "speedLevel",
             "is replaced by the saved \"MachineSpeed\" when the machine starts; leave it out");
  check.Warn(machineCapacity == defaults.machineCapacity, "machineCapacity",
             "is replaced by the settings' MachineCapacity amount when the machine starts");
}

void IdleMachine::Start() {
  gameManager = GameManager::instance;
  const SaveSystem save(engine());
  capacityLevel = save.MachineCapacity();
  speedLevel = save.MachineSpeed();
  player = gameObject().scene().FindObjectOfType<PlayerSystem::Player>();

  if (gameManager) settings = gameManager->gameSettings;
  if (settings) {
    parameter_capacity = settings->Parameter(ParameterMode::MachineCapacity);
    parameter_speed = settings->Parameter(ParameterMode::MachineSpeed);
  }
  if (!parameter_capacity || !parameter_speed)
    WarnData("", "the settings lack the machine parameters; it keeps a capacity of " + std::to_string(machineCapacity) +
                     " and makes a piece every " + std::to_string(static_cast<int>(kFallbackInterval)) + " s");
  if (!head) WarnData("head", "no output point; pieces start at the machine");
  if (!pieceSam) WarnData("pieceSam", "no piece template; it makes nothing");
  // Needs the parameter looked up above; without one it gives back the field's own value, so the
  // level's capacity stays.
  machineCapacity = CapacityAmount();

  ApplyFanSpeed();
  StartRoutine(Work());
  Rescale();
}

int IdleMachine::CapacityAmount() const {
  return parameter_capacity ? parameter_capacity->Amount(SaveSystem(engine())) : machineCapacity;
}

// A curve that gives no sensible wait makes a piece a frame rather than stop the machine.
float IdleMachine::Interval() const {
  // Read anew for each wait, so a speed upgrade counts from the next piece, not the one being
  // waited for.
  const float seconds = parameter_speed ? parameter_speed->AmountFloat(SaveSystem(engine())) : kFallbackInterval;
  return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
}

namespace {
// A body may touch the volume with several colliders and leave by another than it came in by.
eng::Component* BodyOf(eng::Collider& collider) {
  if (eng::Rigidbody* body = collider.attachedRigidbody()) return body;
  return &collider;
}
}  // namespace

void IdleMachine::OnTriggerEnter(eng::Collider& other) {
  eng::Component* body = BodyOf(other);
  // A body is listed once, however many of its colliders enter.
  if (std::find(inside.begin(), inside.end(), body) == inside.end()) inside.emplace_back(body);
  unload = true;
}

void IdleMachine::OnTriggerExit(eng::Collider& other) {
  eng::Component* body = BodyOf(other);
  std::erase_if(inside, [body](const eng::Ref<eng::Component>& b) { return b == body; });
  CountBodiesInside();
}

void IdleMachine::CountBodiesInside() {
  // A body destroyed or switched off inside is dropped here without an exit event, so it cannot
  // hold the machine in unloading.
  std::erase_if(inside, [](const eng::Ref<eng::Component>& b) { return !b || !b->isActiveAndEnabled(); });
  unload = !inside.empty();
}

eng::Vec3 IdleMachine::OutputPoint() const { return head ? head->position() : transform().position(); }

void IdleMachine::UpgradeCapacity() {
  capacityLevel += 1;
  fanSpeed += 0.01f;
  ApplyFanSpeed();
  // Saved before the capacity is worked out, because CapacityAmount hands the parameter the save
  // and not capacityLevel.
  SaveSystem(engine()).SaveMachineCapacity(capacityLevel);
  machineCapacity = CapacityAmount();
  Rescale();
  ShowStock();
}

void IdleMachine::UpgradeSpeed() {
  speedLevel += 1;
  fanSpeed += 0.01f;
  ApplyFanSpeed();
  SaveSystem(engine()).SaveMachineSpeed(speedLevel);
}

void IdleMachine::ApplyFanSpeed() {
  for (auto& fan : fans)
    if (fan) fan->speed = fanSpeed;
}

void IdleMachine::Rescale() {
  // Level 0 gives a scale of 0.5 and level 10 gives 1.
  if (countainerPivot) countainerPivot->SetLocalScale(eng::Vec3(0.5f + 0.05f * static_cast<float>(capacityLevel)));
}

void IdleMachine::ShowStock() {
  if (countainer) countainer->SetCountainer(Stock(), machineCapacity);
  if (stockText) stockText->SetText(Phrase(engine(), "number.of", {{"done", Stock()}, {"total", machineCapacity}}));
}

// Makes a piece while no one stands in the volume; hands the stock over in batches
// while someone does. A batch once begun is finished, unless the container fills: the
// rest waits in the machine rather than overfill the tank.
eng::Routine IdleMachine::Work() {
  machineCapacity = CapacityAmount();
  ShowStock();
  while (true) {
    CountBodiesInside();
    // Without a template Produce returns false and this wait is skipped; the NextFrame at the end
    // of the loop still gives up the frame.
    if (Stock() < machineCapacity && !unload && Produce()) co_await eng::WaitSeconds(Interval());
    // The flag may have changed during the wait above, so someone who came in meanwhile is served
    // in this same pass.
    if (player && unload && !collectedList.empty() && player->CountainerIsNotFull()) {
      const int n = Stock();
      // Sized once from the stock at the start: 120 pieces give a batch of 20, 60 give 15, 30 give
      // 10, and with 10 or fewer they go singly.
      const int batch = n > 100 ? 20 : n > 50 ? 15 : n > 10 ? 10 : 1;
      // The player and the room left are tested again before each piece, because a frame passes
      // between two of them.
      for (int i = 0; i < batch && !collectedList.empty() && player && player->CountainerIsNotFull(); ++i) {
        HandOver();
        co_await eng::NextFrame();
      }
    }
    co_await eng::NextFrame();
  }
}

bool IdleMachine::Produce() {
  if (!pieceSam) return false;
  eng::GameObject* copy =
      gameObject().scene().Instantiate(pieceSam->gameObject(), OutputPoint(), eng::Identity(), &transform());
  copy->SetActive(false);
  Piece* piece = copy->GetComponent<Piece>();
  piece->Init(nullptr, 0);
  collectedList.emplace_back(piece);
  ShowStock();
  return true;
}

// The newest piece goes first. The player flies a copy of it into the container, so
// the original is spent (only dirt goes in as it is).
void IdleMachine::HandOver() {
  // The caller makes sure the list is not empty; back() on an empty vector is undefined.
  Piece* piece = collectedList.back().get();
  collectedList.pop_back();
  ShowStock();
  // A piece destroyed while in stock has left the list by now and is not counted as handed over.
  if (!piece || !player) return;
  sam = piece;
  player->OnCollectFromMachine(piece);
  handedOver += 1;
  if (piece->Mode() != GameplayMode::Dirt) gameObject().scene().Destroy(&piece->gameObject());
}

}  // namespace game
