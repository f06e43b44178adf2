/*
 * Counts the character's colliders inside the trigger and imposes this zone's mode while that
 * count is above zero. Start records the mode to fall back on. The last exit and a disable both
 * end in Leave, which hands the character its next mode.
 */
#include "game/player/CollectingZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/player/Player.h"

namespace PlayerSystem {

// The character's kind before any zone touched it is the level's.
void CollectingZone::Start() {
  if (auto* character = gameObject().scene().FindObjectOfType<Player>()) levelMode = character->currentCurrencyMode;
}

Player* CollectingZone::PlayerOf(eng::Collider& other) const {
  eng::GameObject& object = other.gameObject();
  return object.CompareTag("Player") ? object.GetComponent<Player>() : nullptr;
}

void CollectingZone::OnTriggerEnter(eng::Collider& other) {
  Player* entering = PlayerOf(other);
  if (!entering) return;
  // With two colliders the count goes 0, 1, 2 and back; only the first entry sets the mode.
  if (inside++ > 0) return;
  player = entering;
  entering->currentCurrencyMode = mode;
}

void CollectingZone::OnTriggerExit(eng::Collider& other) {
  Player* leaving = PlayerOf(other);
  if (!leaving || inside == 0) return;
  if (--inside > 0) return;
  Leave(*leaving);
}

// A zone switched off lets go of the character as if it had walked out.
void CollectingZone::OnDisable() {
  Player* held = player.get();
  const bool holding = held && inside > 0;
  // Cleared so that an exit arriving after the disable returns early instead of counting below
  // zero.
  inside = 0;
  if (holding) Leave(*held);
}

void CollectingZone::Leave(Player& leaving) {
  player.reset();
  leaving.currentCurrencyMode = levelMode;
  // If several other zones hold the character, the last one in the list wins.
  for (const CollectingZone* other : gameObject().scene().FindObjectsOfType<CollectingZone>())
    if (other != this && other->Holds() && other->player.get() == &leaving) leaving.currentCurrencyMode = other->mode;
}

}  // namespace PlayerSystem
