/*
 * Shows bricks travelling to and from the character as short arcing flights. TakeBricks polls the
 * contact state and starts a BrickFlight for each brick without waiting for the one before, so
 * several can be in the air together. A BrickFlight reports its brick through OnGetBrick on
 * landing, while SpentBrickFlight reports nothing.
 */
#include "game/stations/BrickSystem.h"

#include "engine/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/pieces/Utilities.h"
#include "game/player/Player.h"
#include "game/stations/BrickMachine.h"
#include "game/stations/PlayerCollider.h"

namespace game {

using eng::Vec3;
using Quillfern::Managers::EventManager;

void BrickSystem::Fields(eng::FieldList<BrickSystem>& f) {
  TIDY_FIELD(f, brickMachine);
  TIDY_FIELD(f, playerCollider);
  TIDY_FIELD(f, player);
  TIDY_FIELD(f, brickSample);
  TIDY_FIELD(f, speed);
}

void BrickSystem::Start() {
  playerCollider = GetComponent<PlayerCollider>();
  player = GetComponent<PlayerSystem::Player>();
  if (speed <= 0) speed = 3;  // a flight must end
  Subscribe(EventManager::UseBrick, &BrickSystem::UseBrick);
  StartRoutine(TakeBricks());
}

void BrickSystem::UseBrick(Vec3 dropPos) {
  if (brickSample) StartRoutine(SpentBrickFlight(dropPos));
}

Vec3 BrickSystem::Head() const { return player ? player->Reference().CountainerHead() : transform().position(); }

// Without a player the arc is flat and a flight runs straight.
float BrickSystem::Arc(float t) const { return player ? player->Reference().UnloadCurve().Evaluate(t) : 0.0f; }

eng::Routine BrickSystem::TakeBricks() {
  while (true) {
    PlayerCollider* contacts = playerCollider.get();
    if (contacts && contacts->InBrickStation()) {
      // The machine is kept once found; the contacts are asked for it again only if the reference
      // is empty.
      if (!brickMachine) brickMachine = contacts->BrickMachine();
      if (BrickMachine* machine = brickMachine.get(); machine && machine->BricksCount() > 0)
        if (eng::GameObject* brick = machine->GetBrick()) StartRoutine(BrickFlight(brick));
    }
    co_await eng::WaitSeconds(kTakeStep);
  }
}

// From the stack into the container; the brick counts once it arrives.
eng::Routine BrickSystem::BrickFlight(eng::Ref<eng::GameObject> brick) {
  brick->SetActive(true);
  // Leaving the machine's transform also ends its BrickFall, which stops once the parent has
  // changed, so only this routine moves the brick.
  brick->transform().SetParent(nullptr, true);
  const Vec3 start = brick->transform().position();
  // The landing point is fixed at take-off, with a small random offset; it does not follow a
  // character who walks on.
  const Vec3 end = Head() + Vec3(Utilities::Ran(random(), 0.5f), 0, Utilities::Ran(random(), 0.5f));
  const Vec3 spin = Utilities::RandomSpin(random());
  float t = 0;
  while (t < 1) {
    t += time().deltaTime * speed;
    // A brick destroyed in mid-air ends the flight here and is not counted.
    if (!brick) co_return;
    brick->transform().SetPosition(eng::Lerp(start, end, t) + eng::vec3::Up * Arc(t));
    brick->transform().Rotate(spin * time().deltaTime);
    co_await eng::NextFrame();
  }
  EventManager::OnGetBrick();
  if (brick) gameObject().scene().Destroy(brick.get());
}

// Only a picture: the zone has already spent the brick.
eng::Routine BrickSystem::SpentBrickFlight(Vec3 dropPos) {
  const Vec3 start = Head();
  eng::Ref<eng::GameObject> brick = gameObject().scene().Instantiate(*brickSample, start, eng::Identity());
  const Vec3 spin = Utilities::RandomSpin(random());
  float t = 0;
  while (t < 1) {
    t += time().deltaTime * speed;
    if (!brick) co_return;
    // The arc is twice as high as that of a brick being collected.
    brick->transform().SetPosition(eng::Lerp(start, dropPos, t) + eng::vec3::Up * (2 * Arc(t)));
    brick->transform().Rotate(spin * time().deltaTime);
    co_await eng::NextFrame();
  }
  if (brick) gameObject().scene().Destroy(brick.get());
}

}  // namespace game
