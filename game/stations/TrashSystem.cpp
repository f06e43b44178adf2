/*
 * Keeps the carried copies in step with the trash count and empties them at a brick station.
 * PlayerCollider feeds AddTrash; Deliver loops from Start on, first dropping copies spent
 * elsewhere, then sending at most one off through TrashFlight. The count falls when a copy leaves,
 * while the unload event waits until it lands.
 */
#include "game/stations/TrashSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/pieces/Utilities.h"
#include "game/player/Player.h"
#include "game/stations/PlayerCollider.h"

namespace game {

using eng::Vec3;
using Quillfern::Managers::EventManager;
using Quillfern::Managers::GameManager;

void TrashSystem::Fields(eng::FieldList<TrashSystem>& f) {
  TIDY_FIELD(f, gameManager);
  TIDY_FIELD(f, currencyManager);
  TIDY_FIELD(f, trashes);
  TIDY_FIELD(f, playerCollider);
  TIDY_FIELD(f, player);
  TIDY_FIELD(f, dropPos);
}

void TrashSystem::Start() {
  gameManager = GameManager::instance.get();
  // Without a currency manager the load is neither trimmed nor charged, but it is still delivered.
  if (gameManager) currencyManager = gameManager->CurrencyManager();
  playerCollider = GetComponent<PlayerCollider>();
  player = GetComponent<PlayerSystem::Player>();
  StartRoutine(Deliver());
}

void TrashSystem::AddTrash(eng::GameObject* trash) {
  if (!trash) return;
  // A copy is needed because PlayerCollider later grows the token itself back on the ground.
  eng::GameObject* copy = gameObject().scene().Instantiate(*trash, &transform(), false);
  copy->SetActive(false);
  // Carried trash is no token on the ground any more: nothing may pick it up in flight.
  copy->SetTag("Untagged");
  for (auto& c : copy->components())
    if (auto* volume = dynamic_cast<eng::Collider*>(c.get())) volume->SetEnabled(false);
  trashes.emplace_back(copy);
}

bool TrashSystem::CanUnload() {
  PlayerCollider* contacts = playerCollider.get();
  if (!contacts || !contacts->InStation() || contacts->StationMode() != StationMode::TrashToBrick) return false;
  dropPos = contacts->StationPosition();
  return true;
}

// Trash spent elsewhere (a way gate) leaves the load, oldest first.
void TrashSystem::DropSpent() {
  if (!currencyManager) return;
  // A negative count is raised to 0 before the cast, as it would otherwise become a huge size and
  // nothing would be dropped. With five copies and a count of 3, the two oldest go. The count must
  // therefore rise by the next pass after a copy is added.
  const size_t held = static_cast<size_t>(std::max(currencyManager->Trashes(), 0));
  while (trashes.size() > held) {
    if (trashes.front()) gameObject().scene().Destroy(trashes.front().get());
    trashes.erase(trashes.begin());
  }
}

eng::Routine TrashSystem::Deliver() {
  while (true) {
    DropSpent();
    if (!trashes.empty() && CanUnload()) {
      eng::Ref<eng::GameObject> oldest = trashes.front();
      // The list and the count shrink together, four and four becoming three and three; charging
      // alone would make the next DropSpent destroy another copy.
      trashes.erase(trashes.begin());
      if (currencyManager) currencyManager->UseTrashes(1);
      if (oldest) StartRoutine(TrashFlight(oldest));
    }
    // At most 20 copies leave per second, so about ten can be in the air at once.
    co_await eng::WaitSeconds(kDeliveryStep);
  }
}

// Half a second's arc from above the character to the delivery point, tumbling.
eng::Routine TrashSystem::TrashFlight(eng::Ref<eng::GameObject> trash) {
  // Detached so that the character's moves and turns no longer carry the copy along.
  trash->transform().SetParent(nullptr, true);
  trash->SetActive(true);
  const Vec3 start = transform().position() + eng::vec3::Up * 2.0f;
  // The end point is fixed at launch, so a later change of dropPos does not bend a flight under
  // way. The random offset scatters the landings.
  const Vec3 end = dropPos + Vec3(Utilities::Ran(random(), 0.5f), 0, Utilities::Ran(random(), 0.5f));
  const Vec3 spin = Utilities::RandomSpin(random());
  // Without a player the copy flies in a straight line.
  const eng::Curve* arc = player ? &player->Reference().UnloadCurve() : nullptr;
  float t = 0;
  while (t < 1) {
    t += time().deltaTime * kFlightRate;
    if (!trash) co_return;
    const float lift = arc ? arc->Evaluate(t) : 0.0f;
    trash->transform().SetPosition(eng::Lerp(start, end, t) + eng::vec3::Up * lift);
    trash->transform().Rotate(spin * time().deltaTime);
    co_await eng::NextFrame();
  }
  EventManager::OnUnloadTrash();
  if (trash) gameObject().scene().Destroy(trash.get());
}

}  // namespace game
